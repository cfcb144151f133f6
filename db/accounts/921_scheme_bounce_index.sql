-- The scheme cheque bounces are the debits to the heads whose code begins with "44160": read by
-- head and day without visiting the rest of the postings.
ALTER TABLE acc_trialbalance
  ADD INDEX IF NOT EXISTS ix_head_day_debit (tb_ac_code, tb_date, unit_code, tb_comp_code, tb_debit_amt);

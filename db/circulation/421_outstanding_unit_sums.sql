-- The unit summaries and the agewise debtors read a year of outstanding rows: every column they
-- filter, group and sum on is in this index, so a pass reads it alone, in unit and agent order
-- (no sort, no row lookups).
CREATE INDEX IF NOT EXISTS ix_unit_agent_sums ON circ_outstanding
  (unit_code, os_agent_code, os_from_date, os_to_date, product_code, os_op_bal, os_curr_bill, os_receipt,
   os_oth_credit, os_lastday_copy, os_prev_bill, os_ret_copy, os_ret_amt, os_sale_copy, os_sale_amt, os_sec_bal,
   os_debit, os_credit, os_ub_debit, os_ub_credit, os_sec_contr);

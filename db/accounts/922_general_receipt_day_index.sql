-- The general receipts of a date range summed by head and unit, without visiting the rows.
ALTER TABLE acc_genreceipt
  ADD INDEX IF NOT EXISTS ix_day_unit_head_money
    (grec_date, comp_code, grec_cancel_flag, grec_sub_unit, grec_acc_code, grec_amount);

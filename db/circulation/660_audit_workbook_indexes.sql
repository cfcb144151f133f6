-- The audit workbook reads a unit's billed lines of a few months by line class (the credit
-- months' debits, the daily and Sunday sale lines it ages the dues in): read from the index
-- alone, in date order.
ALTER TABLE zav_billdetails
  ADD INDEX IF NOT EXISTS ix_audit (unit_code, bill_type, bill_date, bill_agent_code, bill_pdt_code, bill_debit_amount,
                                    bill_rec_no);
ALTER TABLE wkly_billdetails
  ADD INDEX IF NOT EXISTS ix_audit (unit_code, bill_type, bill_date, bill_agent_code, bill_pdt_code, bill_debit_amount,
                                    bill_rec_no);
ALTER TABLE brv_billdetails
  ADD INDEX IF NOT EXISTS ix_audit (unit_code, bill_type, bill_date, bill_agent_code, bill_pdt_code, bill_debit_amount,
                                    bill_rec_no);
ALTER TABLE circ_dlybilldetails
  ADD INDEX IF NOT EXISTS ix_audit_lines (unit_code, bill_ac_code, bill_date, bill_agent_code, bill_pdt_code,
                                          bill_debit_amount);

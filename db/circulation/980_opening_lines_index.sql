-- The opening-balance list reads a period's opening lines of a product day by day: a unit's
-- openings lie one per agent and month among the month's lines (the bill run writes a month agent
-- by agent), so through an index without the product each opening costs a read of its own page.
-- With the product code the postings' index holds all the list reads. It starts with the columns
-- of ix_postings, which it replaces, so the postings read from it alone as before.
ALTER TABLE zav_billdetails
  DROP INDEX IF EXISTS ix_postings,
  ADD INDEX IF NOT EXISTS ix_postings_pdt (unit_code, bill_date, bill_ac_code, bill_agent_code, bill_rec_no,
    bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies, bill_pdt_code);
ALTER TABLE wkly_billdetails
  DROP INDEX IF EXISTS ix_postings,
  ADD INDEX IF NOT EXISTS ix_postings_pdt (unit_code, bill_date, bill_ac_code, bill_agent_code, bill_rec_no,
    bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies, bill_pdt_code);
ALTER TABLE brv_billdetails
  DROP INDEX IF EXISTS ix_postings,
  ADD INDEX IF NOT EXISTS ix_postings_pdt (unit_code, bill_date, bill_ac_code, bill_agent_code, bill_rec_no,
    bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies, bill_pdt_code);

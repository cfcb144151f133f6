-- The monthly income reports read a year of receipt lines of one unit or all at once, and the
-- lines of a few kinds of agents one agent after another: the unit's index by day and the agent's
-- index widened to hold every column those sums need, so neither reading visits the table's rows
-- and the sums by unit and day come out in the index's order.
ALTER TABLE circ_receipt
  DROP INDEX IF EXISTS ix_unit_date_product;
ALTER TABLE circ_receipt
  ADD INDEX IF NOT EXISTS ix_unit_day_product_money
    (unit_code, rec_date, rec_product_code, rec_pay_type, rec_cancel_flag, rec_use_flag, rec_sales_security, rec_total);
ALTER TABLE circ_receipt
  DROP INDEX IF EXISTS ix_unit_agent_date;
ALTER TABLE circ_receipt
  ADD INDEX IF NOT EXISTS ix_unit_agent_day_money
    (unit_code, rec_agent_code, rec_date, rec_product_code, rec_pay_type, rec_cancel_flag, rec_use_flag,
     rec_sales_security, rec_total);

-- Receipts summed per agent over a few days or a month (the proforma outstanding's collection and
-- the monthly outstanding's receipts, other sums by agent): the unit's index by day holds no agent,
-- so the server read the unit's whole table of receipts along the primary key instead, or the
-- agent's index over every day of the year. By day with the agent and every column the sums
-- filter on, the window's lines lie together and no row of the table is visited.
ALTER TABLE circ_receipt
  ADD INDEX IF NOT EXISTS ix_unit_day_agent_money
    (unit_code, rec_date, rec_agent_code, rec_product_code, rec_pay_type, rec_cancel_flag, rec_use_flag,
     rec_sales_security, rec_total);

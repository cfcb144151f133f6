-- The unbilled chart opens each agent on its latest bill before the period: through the index of
-- an agent's lines by day the server reads every earlier line of the unit's agents (the product
-- lies on the row). By product, agent and bill it takes each bill's latest day from the index
-- alone, a step a bill, and then reads only the lines of the bill chosen.
ALTER TABLE zav_billdetails
  ADD INDEX IF NOT EXISTS ix_agent_bill (unit_code, product_code, bill_agent_code, bill_no, bill_date);
ALTER TABLE wkly_billdetails
  ADD INDEX IF NOT EXISTS ix_agent_bill (unit_code, product_code, bill_agent_code, bill_no, bill_date);
ALTER TABLE brv_billdetails
  ADD INDEX IF NOT EXISTS ix_agent_bill (unit_code, product_code, bill_agent_code, bill_no, bill_date);

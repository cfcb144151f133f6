-- The carry-over into a new year finds a trial balance row already there by its key: the unit,
-- product, agent and period.
ALTER TABLE circ_trialbalance
  ADD KEY IF NOT EXISTS ix_tb_key (unit_code, tb_product_code, tb_agent_code, tb_from_date, tb_to_date);
ALTER TABLE circ_proforma_trialbalance
  ADD KEY IF NOT EXISTS ix_tb_key (unit_code, tb_product_code, tb_agent_code, tb_from_date, tb_to_date);

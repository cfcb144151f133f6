-- The income reports read the sponsored and home-delivery agents (sale types 1 and 2, a few of
-- many) and then their dishonoured cheques agent by agent: the agents found by sale type without
-- passing every agent, and the agent's journal index widened to hold what those sums need, so
-- the reading never visits the journals' rows.
ALTER TABLE circ_agmaster ADD KEY IF NOT EXISTS ix_sale_type (agent_sale_type);
ALTER TABLE circ_journalentry
  DROP INDEX IF EXISTS ix_unit_agent_date;
ALTER TABLE circ_journalentry
  ADD INDEX IF NOT EXISTS ix_unit_agent_date_money
    (unit_code, je_agent_code, je_date, je_journal_code, je_product_code, je_cancel_flag, je_use_flag, je_debit_amt);

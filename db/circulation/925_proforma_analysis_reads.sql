-- The proforma outstanding kept in the order the period comparisons read it: by unit, product
-- and agent, each agent's periods side by side (one row per agent, product and period, as the
-- proforma run writes it after deleting the period's rows).
ALTER TABLE circ_proforma_outstanding
  ADD PRIMARY KEY IF NOT EXISTS (unit_code, product_code, os_agent_code, os_from_date, os_to_date);

-- Returns read agent by agent with the days they were entered, without the rows themselves.
CREATE INDEX IF NOT EXISTS ix_serial_entry
  ON circ_return (unit_code, return_product_code, return_agent_serialno, return_entry_date, return_copies);

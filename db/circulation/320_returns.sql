-- Returns of unsold copies: the issue-date reading of the return entry takes an agent's returns
-- of one day; the document-date reading (bill runs, return list) is served by ix_period.
CREATE INDEX IF NOT EXISTS ix_entry_agent
  ON circ_return (unit_code, return_product_code, return_entry_date, return_agent_code);


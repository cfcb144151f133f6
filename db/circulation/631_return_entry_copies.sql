-- The returns of a unit and product over a range of issues, per issue and agent, read from the
-- index alone (the print orders that show unsold copies).
CREATE INDEX IF NOT EXISTS ix_entry_copies
  ON circ_return (unit_code, return_product_code, return_entry_date, return_agent_code, return_copies);

-- The daily return reports read a period's returns by issue date in the order of their agents
-- and codes, with the agent's serial and the figures each line shows: held in the index, every
-- return is read from it alone, without a look-up of its row.
CREATE INDEX IF NOT EXISTS ix_entry_lines
  ON circ_return (unit_code, return_product_code, return_entry_date, return_agent_code, return_code,
                  return_cancel_flag, return_agent_serialno, return_copies, return_sale_copy, return_margin);
-- Its first columns are the whole of the index of an agent's returns of a day, which it serves
-- as well (holding the flags and copies that reading sums): one index fewer to write with every
-- return.
DROP INDEX IF EXISTS ix_entry_agent ON circ_return;

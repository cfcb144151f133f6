-- The dishonoured cheques ("JE00011") of a date range over all units, with what their sums need.
ALTER TABLE circ_journalentry
  ADD INDEX IF NOT EXISTS ix_head_day_money
    (je_journal_code, je_date, unit_code, je_product_code, je_agent_code, je_cancel_flag, je_use_flag, je_debit_amt);

-- The dishonoured cheques of a unit over a range of dates (journal "JE00011"), read by the cheque
-- bounce monitors without passing the unit's other journals.
ALTER TABLE circ_journalentry ADD KEY IF NOT EXISTS ix_unit_journal_date (unit_code, je_journal_code, je_date);

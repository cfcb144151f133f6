-- The detailed scheme report lists a year's enrolments by entry date and serial, reading them in
-- stretches of their entry dates at once: the key gives each stretch's rows in that order and the
-- stretches' bounds from its ends.
ALTER TABLE circ_schemedet ADD KEY IF NOT EXISTS ix_sch_entry_order (created_date, sch_slno);

-- The contributors reports match every employee's enrolments of the chosen schemes by canvasser
-- alone, whatever the unit.
ALTER TABLE circ_schemedet ADD KEY IF NOT EXISTS ix_sch_can_scheme (sch_can_code, sch_code);

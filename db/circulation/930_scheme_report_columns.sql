-- The written-off part of an enrolment's amount, kept by another application; the scheme reports
-- deduct it from the balance. The canvasser key serves the reports that list enrolments by
-- canvasser and the employees who canvassed none.
ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_write_off DECIMAL(14,2) NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_sch_canvasser (unit_code, sch_can_code);

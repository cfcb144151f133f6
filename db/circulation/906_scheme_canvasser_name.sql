-- A scheme enrolment's canvasser name is taken from the agent or staff member picked, whose
-- names hold 150 characters: the enrolment keeps the whole name, as the other sales entries do.
ALTER TABLE circ_schemedet
  MODIFY COLUMN sch_can_name VARCHAR(150) NOT NULL DEFAULT '';

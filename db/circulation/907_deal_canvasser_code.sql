-- A deal's canvasser code is the code the canvasser lookup gives: an employee's code joins its
-- letters and number and runs to 30 characters, as the other enrolments already hold.
ALTER TABLE circ_yq
  MODIFY COLUMN yq_can_code VARCHAR(30) NOT NULL DEFAULT '';

-- Complaints of scheme subscribers, each under its own serial of the unit's complaint series.
-- The serial is unique over every unit: two workstations showing one number cannot both save.
CREATE TABLE IF NOT EXISTS circ_sch_complaints (
  complaint_id   INT NOT NULL AUTO_INCREMENT,
  unit_code      VARCHAR(10) NOT NULL,
  sch_slno       VARCHAR(30) NOT NULL,
  sch_date       DATE NULL,
  sch_sub_code   VARCHAR(30) NOT NULL DEFAULT '',
  sch_complaint  VARCHAR(1000) NOT NULL DEFAULT '',
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  PRIMARY KEY (complaint_id),
  UNIQUE KEY ux_complaint_serial (sch_slno),
  KEY ix_complaint_unit (unit_code, sch_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

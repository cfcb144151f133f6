-- Scheme enrolments, reduced to the columns the registers and the organisation reports read.
-- Created only when the schema does not have the table yet.
CREATE TABLE IF NOT EXISTS circ_schemedet (
  unit_code        VARCHAR(10) NOT NULL,
  sch_slno         INT NOT NULL AUTO_INCREMENT,
  sch_code         VARCHAR(30) NOT NULL DEFAULT '',
  sch_shakha_code  VARCHAR(30) NOT NULL DEFAULT '',
  sch_event_code   VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (sch_slno),
  KEY ix_shakha (sch_shakha_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Scheme heads and subscriptions, reduced to the columns the general receipts read.
-- Created only when the schema does not have the tables yet.
CREATE TABLE IF NOT EXISTS circ_scheme (
  scheme_code      VARCHAR(30) NOT NULL,
  scheme_name      VARCHAR(150) NOT NULL DEFAULT '',
  scheme_sch_code  VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (scheme_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE IF NOT EXISTS circ_schemedet (
  unit_code     VARCHAR(10) NOT NULL,
  sch_slno      INT NOT NULL AUTO_INCREMENT,
  sch_code      VARCHAR(30) NOT NULL DEFAULT '',
  sch_sub_code  VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (sch_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

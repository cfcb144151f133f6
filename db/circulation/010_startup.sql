-- Circulation year schema: version row, circulation years, locks.

CREATE TABLE IF NOT EXISTS versionmaster (
  pack_code     VARCHAR(20) NOT NULL,
  version_code  VARCHAR(20) NULL,
  PRIMARY KEY (pack_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS ac_fin_year (
  unit_code     VARCHAR(10) NOT NULL DEFAULT '',
  ac_period     VARCHAR(30) NOT NULL DEFAULT '',
  ac_from_date  DATE NULL,
  ac_to_date    DATE NULL,
  ac_db_name    VARCHAR(64) NOT NULL,
  ac_default    TINYINT NOT NULL DEFAULT 0,
  KEY ix_from (ac_from_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_lockmaster (
  unit_code  VARCHAR(10) NOT NULL,
  user_id    INT NOT NULL,
  lock_form  VARCHAR(100) NULL,
  KEY ix_unit_user (unit_code, user_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

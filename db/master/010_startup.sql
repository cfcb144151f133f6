-- Master schema: accounts years, units, unit access, users and user groups.

CREATE TABLE IF NOT EXISTS ac_fin_year (
  ac_db_name    VARCHAR(64) NOT NULL,
  ac_from_date  DATE NULL,
  ac_to_date    DATE NULL,
  ac_period     VARCHAR(30) NULL,
  ac_default    TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (ac_db_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS unitmaster (
  unit_code      VARCHAR(10) NOT NULL,
  unit_name      VARCHAR(100) NOT NULL DEFAULT '',
  unit_priority  INT NOT NULL DEFAULT 0,
  unit_app_circ  TINYINT NOT NULL DEFAULT 0,
  unit_app_acc   TINYINT NOT NULL DEFAULT 0,
  unit_app_advt  TINYINT NOT NULL DEFAULT 0,
  unit_visible   TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS unitaccess (
  user_id    INT NOT NULL,
  unit_code  VARCHAR(10) NOT NULL,
  PRIMARY KEY (user_id, unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS userdetails (
  user_id          INT NOT NULL,
  user_name        VARCHAR(50) NOT NULL,
  user_password    VARCHAR(255) NULL,
  user_group_code  VARCHAR(20) NULL,
  unit_code        VARCHAR(10) NULL,
  user_login_circ  TINYINT NOT NULL DEFAULT 0,
  user_login_crm   TINYINT NOT NULL DEFAULT 0,
  user_type        TINYINT NOT NULL DEFAULT 0,
  user_emp_slno    VARCHAR(20) NULL,
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  modified_by      INT NULL,
  modified_date    DATE NULL,
  modified_time    TIME NULL,
  PRIMARY KEY (user_id),
  UNIQUE KEY uq_user_name (user_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS usergroups (
  unit_code        VARCHAR(10) NULL,
  user_group_code  VARCHAR(20) NOT NULL,
  user_group_name  VARCHAR(100) NOT NULL DEFAULT '',
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  modified_by      INT NULL,
  modified_date    DATE NULL,
  modified_time    TIME NULL,
  PRIMARY KEY (user_group_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

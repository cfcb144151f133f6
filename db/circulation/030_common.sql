-- Number series: no_value is the next code to issue, exactly as it will be stored.
CREATE TABLE IF NOT EXISTS numbersetup (
  no_id     VARCHAR(50) NOT NULL,
  no_value  VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (no_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Journal / account heads of the circulation year, all units together.
CREATE TABLE IF NOT EXISTS accountheads (
  unit_code      VARCHAR(10) NULL,
  ac_code        VARCHAR(20) NOT NULL,
  ac_name        VARCHAR(150) NOT NULL DEFAULT '',
  ac_dr_cr       TINYINT NOT NULL DEFAULT 0,
  ac_new_name    VARCHAR(150) NOT NULL DEFAULT '',
  ac_aff_sec     TINYINT NOT NULL DEFAULT 0,
  ac_dept_code   VARCHAR(20) NULL,
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  PRIMARY KEY (ac_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Days without publication (holiday_aff_rec 0) and office holidays (1), per unit and product.
CREATE TABLE IF NOT EXISTS holiday_master (
  unit_code        VARCHAR(10) NOT NULL,
  product_code     VARCHAR(10) NOT NULL,
  holiday_date     DATE NOT NULL,
  holiday_desc     VARCHAR(150) NOT NULL DEFAULT '',
  holiday_aff_rec  TINYINT NOT NULL DEFAULT 0,
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  PRIMARY KEY (unit_code, product_code, holiday_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The company's telephone numbers and the companies, kept by systems outside the program;
-- the staff phone directory and the employee pickers only read them.
CREATE TABLE IF NOT EXISTS acc_telnomaster (
  tel_no             VARCHAR(30) NOT NULL,
  tel_sub_code       VARCHAR(20) NOT NULL DEFAULT '',
  tel_provider_code  VARCHAR(20) NOT NULL DEFAULT '',
  tel_flag           TINYINT NOT NULL DEFAULT 0,
  tel_status         TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (tel_no),
  KEY ix_provider (tel_provider_code, tel_flag, tel_status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS acc_companymaster (
  comp_code  VARCHAR(10) NOT NULL,
  comp_name  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (comp_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

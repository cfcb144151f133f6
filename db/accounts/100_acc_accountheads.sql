-- Chart of accounts of the two companies ("ZQ", "WX"): one row per head or group.
-- Heads share their group's first ten digits; the last five number them within the group.
CREATE TABLE IF NOT EXISTS acc_accountheads (
  ac_comp_code     VARCHAR(5) NOT NULL,
  ac_code          VARCHAR(15) NOT NULL,
  ac_name          VARCHAR(150) NOT NULL DEFAULT '',
  ac_system_made   SMALLINT NOT NULL DEFAULT 0,
  ac_sub_no        VARCHAR(30) NOT NULL DEFAULT '',
  ac_mod_code      VARCHAR(10) NOT NULL DEFAULT '',
  ac_tag           VARCHAR(10) NOT NULL DEFAULT '',
  ac_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  ac_circ_group    VARCHAR(20) NOT NULL DEFAULT '',
  ac_scheme_type   VARCHAR(20) NOT NULL DEFAULT '',
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  PRIMARY KEY (ac_comp_code, ac_code),
  KEY ix_code (ac_code),
  KEY ix_name (ac_name),
  KEY ix_product (ac_product_code, ac_mod_code, ac_tag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

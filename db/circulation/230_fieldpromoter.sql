-- Field promoters of a unit; agents, receipts and reports point to them by promoter_code.
CREATE TABLE IF NOT EXISTS fieldpromoter (
  unit_code                VARCHAR(10) NOT NULL,
  promoter_code            VARCHAR(20) NOT NULL,
  promoter_name            VARCHAR(100) NOT NULL DEFAULT '',
  promoter_add1            VARCHAR(100) NOT NULL DEFAULT '',
  promoter_add2            VARCHAR(100) NOT NULL DEFAULT '',
  promoter_add3            VARCHAR(100) NOT NULL DEFAULT '',
  promoter_phone           VARCHAR(30) NOT NULL DEFAULT '',
  promoter_short_code      VARCHAR(20) NOT NULL DEFAULT '',
  promoter_ins_code        VARCHAR(20) NOT NULL DEFAULT '',
  promoter_product_code    VARCHAR(10) NOT NULL DEFAULT '',
  promoter_master_product  VARCHAR(10) NOT NULL DEFAULT '',
  promoter_priority        DECIMAL(12,5) NOT NULL DEFAULT 0,
  created_by               INT NULL,
  created_date             DATE NULL,
  created_time             TIME NULL,
  modified_by              INT NULL,
  modified_date            DATE NULL,
  modified_time            TIME NULL,
  PRIMARY KEY (unit_code, promoter_code),
  KEY ix_code (promoter_code),
  KEY ix_unit_product (unit_code, promoter_product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

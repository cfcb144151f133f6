-- Territory officers of a unit; promoters point to them by ins_code. Codes come from the
-- unit's series "INSP_<unit>", so (unit_code, ins_code) is unique.
CREATE TABLE IF NOT EXISTS fieldinspector (
  unit_code         VARCHAR(10) NOT NULL,
  ins_code          VARCHAR(20) NOT NULL,
  ins_name          VARCHAR(100) NOT NULL DEFAULT '',
  ins_add1          VARCHAR(100) NOT NULL DEFAULT '',
  ins_add2          VARCHAR(100) NULL,
  ins_add3          VARCHAR(100) NULL,
  ins_phone         VARCHAR(30) NULL,
  ins_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  created_by        INT NULL,
  created_date      DATE NULL,
  created_time      TIME NULL,
  modified_by       INT NULL,
  modified_date     DATE NULL,
  modified_time     TIME NULL,
  PRIMARY KEY (unit_code, ins_code),
  KEY ix_name (ins_name),
  KEY ix_unit_product (unit_code, ins_product_code, ins_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

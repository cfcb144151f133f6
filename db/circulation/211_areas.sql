-- Areas of a unit and product, and the fixed list of area groups (city, rural ...) they belong to.
CREATE TABLE IF NOT EXISTS circ_area (
  area_code          VARCHAR(20) NOT NULL,
  area_name          VARCHAR(100) NOT NULL DEFAULT '',
  area_master_unit   VARCHAR(10) NOT NULL,
  area_product_code  VARCHAR(10) NOT NULL,
  area_master_area   VARCHAR(20) NULL,
  area_priority      INT NULL DEFAULT NULL,
  created_by         INT NULL,
  created_date       DATE NULL,
  created_time       TIME NULL,
  modified_by        INT NULL,
  modified_date      DATE NULL,
  modified_time      TIME NULL,
  PRIMARY KEY (area_master_unit, area_product_code, area_code),
  KEY ix_area_code (area_code),
  KEY ix_area_priority (area_master_unit, area_product_code, area_priority)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_area_master (
  master_code  VARCHAR(20) NOT NULL,
  master_area  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (master_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Product groups: a named set of products, created in a unit; members rewritten whole at each save.
CREATE TABLE IF NOT EXISTS productgroup (
  unit_code      VARCHAR(10) NULL,
  group_code     VARCHAR(20) NOT NULL,
  group_name     VARCHAR(100) NOT NULL DEFAULT '',
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  PRIMARY KEY (group_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS productgroupdetails (
  unit_code        VARCHAR(10) NULL,
  gdet_group_code  VARCHAR(20) NOT NULL,
  gdet_pdt_code    VARCHAR(10) NOT NULL,
  PRIMARY KEY (gdet_group_code, gdet_pdt_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

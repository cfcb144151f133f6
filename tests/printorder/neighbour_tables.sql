-- The field promoters, kept by the field-staff windows, reduced to the columns the print order reads.
CREATE TABLE IF NOT EXISTS fieldpromoter (
  unit_code              VARCHAR(10) NOT NULL,
  promoter_code          VARCHAR(20) NOT NULL,
  promoter_name          VARCHAR(100) NOT NULL DEFAULT '',
  promoter_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, promoter_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

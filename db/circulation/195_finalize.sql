-- Closed days and periods per unit, product and entry type ("AMEND", "WAMEND", "JOUR", "RCPT",
-- "PDC", "BILL", "PI", "SAL"). Rows are only inserted; the last closed date of a type is the
-- greatest entry_date, so a second row of the same day changes nothing.
CREATE TABLE IF NOT EXISTS circ_finalize (
  unit_code     VARCHAR(10) NOT NULL,
  product_code  VARCHAR(10) NOT NULL,
  entry_type    VARCHAR(10) NOT NULL,
  entry_date    DATE NOT NULL,
  entry_period  VARCHAR(40) NULL,
  created_by    INT NULL,
  created_date  DATE NULL,
  created_time  TIME NULL,
  KEY ix_type_date (unit_code, product_code, entry_type, entry_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

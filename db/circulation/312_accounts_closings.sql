-- Closing dates of the accounts (kept by the accounts office); the general receipts of the
-- accounts are dated after the latest "GREC" closing of their unit and company.
CREATE TABLE IF NOT EXISTS acc_finalize (
  unit_code     VARCHAR(10) NOT NULL,
  comp_code     VARCHAR(5) NOT NULL,
  entry_type    VARCHAR(10) NOT NULL,
  entry_date    DATE NOT NULL,
  created_by    INT NULL,
  created_date  DATE NULL,
  created_time  TIME NULL,
  KEY ix_unit_type (unit_code, comp_code, entry_type, entry_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

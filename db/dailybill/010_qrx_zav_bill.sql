-- The outside daily-bill system's bill lines, of which the accounts posting reads the sales.
-- The table belongs to that system; this copy serves tests and demonstration data.
CREATE TABLE IF NOT EXISTS qrx_zav_bill (
  unit_code       VARCHAR(10) NOT NULL,
  pdt_code        VARCHAR(10) NOT NULL,
  bill_date       DATE NOT NULL,
  bill_ac_code    VARCHAR(10) NOT NULL,
  bill_debit_amt  DECIMAL(14,3) NOT NULL DEFAULT 0,
  KEY ix_sales (unit_code, pdt_code, bill_date, bill_ac_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

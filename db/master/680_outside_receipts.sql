-- Receipts that another system records in the master schema: its circulation receipt lines and
-- the advertisement receipts. The program never writes them; the collection summary reads them.
CREATE TABLE IF NOT EXISTS circ_receipt (
  unit_code           VARCHAR(10) NOT NULL,
  rec_product_code    VARCHAR(10) NOT NULL,
  rec_date            DATE NOT NULL,
  rec_no              VARCHAR(30) NOT NULL,
  rec_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  rec_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  rec_pay_type        INT NOT NULL DEFAULT 0,
  rec_sales_security  TINYINT NOT NULL DEFAULT 0,
  rec_total           DECIMAL(14,2) NOT NULL DEFAULT 0,
  rec_cancel_flag     TINYINT NOT NULL DEFAULT 0,
  rec_use_flag        TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, rec_product_code, rec_no),
  KEY ix_unit_date_product (unit_code, rec_date, rec_product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS advt_receipt (
  unit_code         VARCHAR(10) NOT NULL,
  rec_no            VARCHAR(30) NOT NULL,
  rec_product_code  VARCHAR(10) NOT NULL,
  rec_date          DATE NOT NULL,
  rec_pay_type      INT NOT NULL DEFAULT 0,
  rec_total         DECIMAL(14,2) NOT NULL DEFAULT 0,
  rec_cancel_flag   TINYINT NOT NULL DEFAULT 0,
  rec_use_flag      TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, rec_no),
  KEY ix_unit_date_product (unit_code, rec_date, rec_product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Bill lines: one table per billed product, all of one layout. A row is one line of one agent's
-- bill (opening balance, a day's sale, a receipt, the returns, a journal, a security line); the
-- agent's bill of a period is its rows dated inside the period. Amounts are exact to thousandths
-- (readers sum them and round the sum), rates to thousandths.
CREATE TABLE IF NOT EXISTS zav_billdetails (
  unit_code            VARCHAR(10) NOT NULL,
  product_code         VARCHAR(10) NOT NULL,
  bill_no              VARCHAR(20) NOT NULL DEFAULT '',
  bill_sub_no          VARCHAR(30) NOT NULL DEFAULT '',
  bill_date            DATE NOT NULL,
  bill_agent_code      VARCHAR(20) NOT NULL,
  bill_ac_code         VARCHAR(10) NOT NULL,
  bill_copies          INT NOT NULL DEFAULT 0,
  bill_ratepercopy     DECIMAL(12,3) NOT NULL DEFAULT 0,
  bill_comm_amt        DECIMAL(14,3) NOT NULL DEFAULT 0,
  bill_debit_amount    DECIMAL(14,3) NOT NULL DEFAULT 0,
  bill_credit_amount   DECIMAL(14,3) NOT NULL DEFAULT 0,
  bill_slno            INT NOT NULL DEFAULT 0,
  bill_type            TINYINT NOT NULL DEFAULT 0,
  bill_rec_no          VARCHAR(30) NOT NULL DEFAULT '',
  bill_chq_DD          VARCHAR(30) NOT NULL DEFAULT '',
  bill_chq_date        DATE NULL,
  bill_sales_security  TINYINT NOT NULL DEFAULT 0,
  bill_use_flag        TINYINT NOT NULL DEFAULT 0,
  bill_x_rec_no        VARCHAR(30) NOT NULL DEFAULT '',
  bill_pdt_code        VARCHAR(10) NOT NULL DEFAULT '',
  bill_margin          INT NOT NULL DEFAULT 0,
  bill_sale_copy       INT NOT NULL DEFAULT 0,
  bill_bf_copies       INT NOT NULL DEFAULT 0,
  bill_sal_copy        INT NOT NULL DEFAULT 0,
  -- An agent's bill of a period (re-runs, deletion, ledgers) and a period's lines by kind (postings).
  KEY ix_agent_date (unit_code, bill_agent_code, bill_date),
  KEY ix_date_kind (unit_code, bill_date, bill_ac_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS brv_billdetails LIKE zav_billdetails;
CREATE TABLE IF NOT EXISTS wkly_billdetails LIKE zav_billdetails;

-- Rates carry three decimals (4.745 a copy).
ALTER TABLE productmaster MODIFY product_rate DECIMAL(12,3) NOT NULL DEFAULT 0;

-- The three bill-bonus dates of a month, maintained outside the program.
CREATE TABLE IF NOT EXISTS circ_dlybonusdate (
  bonus_month        TINYINT NOT NULL,
  bonus_year         SMALLINT NOT NULL,
  bonus_first_date   DATE NULL,
  bonus_second_date  DATE NULL,
  bonus_third_date   DATE NULL,
  KEY ix_month (bonus_year, bonus_month)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Returned copies, one row per return document; return_date decides the billing period.
CREATE TABLE IF NOT EXISTS circ_return (
  unit_code              VARCHAR(10) NOT NULL,
  return_code            VARCHAR(20) NOT NULL,
  return_date            DATE NOT NULL,
  return_entry_date      DATE NULL,
  return_agent_serialno  VARCHAR(20) NULL,
  return_agent_code      VARCHAR(20) NOT NULL,
  return_product_code    VARCHAR(10) NOT NULL,
  return_remarks         VARCHAR(255) NOT NULL DEFAULT '',
  return_copies          INT NOT NULL DEFAULT 0,
  return_margin          INT NOT NULL DEFAULT 0,
  return_sale_copy       INT NOT NULL DEFAULT 0,
  return_cancel_flag     TINYINT NOT NULL DEFAULT 0,
  return_masthead        INT NOT NULL DEFAULT 0,
  return_temp_no         INT NULL,
  created_by             INT NULL,
  created_date           DATE NULL,
  created_time           TIME NULL,
  modified_by            INT NULL,
  modified_date          DATE NULL,
  modified_time          TIME NULL,
  PRIMARY KEY (unit_code, return_code),
  KEY ix_period (unit_code, return_product_code, return_date, return_agent_code),
  KEY ix_entry_date (unit_code, return_product_code, return_entry_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Home-delivery deals and their distribution lines (one per school).
CREATE TABLE IF NOT EXISTS circ_yq (
  unit_code       VARCHAR(10) NOT NULL,
  yq_slno         VARCHAR(20) NOT NULL,
  yq_no           VARCHAR(50) NOT NULL DEFAULT '',
  yq_client_name  VARCHAR(150) NOT NULL DEFAULT '',
  yq_address      VARCHAR(255) NOT NULL DEFAULT '',
  yq_can_by       TINYINT NOT NULL DEFAULT -1,
  yq_can_code     VARCHAR(20) NOT NULL DEFAULT '',
  yq_can_name     VARCHAR(150) NOT NULL DEFAULT '',
  yq_deal_amt     DECIMAL(14,2) NOT NULL DEFAULT 0,
  yq_rate         DECIMAL(12,3) NOT NULL DEFAULT 0,
  yq_pdt_code     VARCHAR(10) NOT NULL,
  yq_tot_copies   INT NOT NULL DEFAULT 0,
  yq_date         DATE NULL,
  yq_incentive    DECIMAL(14,2) NOT NULL DEFAULT 0,
  created_by      INT NULL,
  created_date    DATE NULL,
  created_time    TIME NULL,
  modified_by     INT NULL,
  modified_date   DATE NULL,
  modified_time   TIME NULL,
  PRIMARY KEY (unit_code, yq_slno),
  KEY ix_product (unit_code, yq_pdt_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_yqtrans (
  unit_code                   VARCHAR(10) NOT NULL,
  etrans_yq_slno              VARCHAR(20) NOT NULL,
  etrans_agent_code           VARCHAR(20) NOT NULL DEFAULT '',
  etrans_sub_code             VARCHAR(30) NOT NULL DEFAULT '',
  etrans_start_date           DATE NULL,
  etrans_dist_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  etrans_comm                 DECIMAL(12,2) NOT NULL DEFAULT 0,
  etrans_status               TINYINT NOT NULL DEFAULT 0,
  etrans_status_date          DATE NULL,
  etrans_copies               INT NULL,
  etrans_agent_serialno       VARCHAR(20) NOT NULL DEFAULT '',
  etrans_dist_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  KEY ix_deal (unit_code, etrans_yq_slno),
  KEY ix_dist_agent (unit_code, etrans_dist_agent_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

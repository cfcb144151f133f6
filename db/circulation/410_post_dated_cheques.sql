-- Post-dated cheques: one voucher per cheque, one line per product the cheque pays. Lines carry
-- the flags the list, the slip and the transfer set; x_pdc_no is the database's own running
-- number by which second-view users find a line.
CREATE TABLE IF NOT EXISTS circ_pdcmaster (
  unit_code          VARCHAR(10) NOT NULL,
  pdc_code           VARCHAR(30) NOT NULL,
  pdc_date           DATE NOT NULL,
  pdc_agent_code     VARCHAR(20) NOT NULL DEFAULT '',
  pdc_total          DECIMAL(14,2) NOT NULL DEFAULT 0,
  pdc_cancel_flag    TINYINT NOT NULL DEFAULT 0,
  pdc_use_flag       TINYINT NOT NULL DEFAULT 0,
  pdc_tmp_rec_no     VARCHAR(30) NOT NULL DEFAULT '',
  pdc_promoter_code  VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, pdc_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_pdc (
  unit_code           VARCHAR(10) NOT NULL,
  pdc_product_code    VARCHAR(10) NOT NULL,
  pdc_date            DATE NOT NULL,
  pdc_no              VARCHAR(30) NOT NULL,
  pdc_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  pdc_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  pdc_pay_type        INT NOT NULL DEFAULT 0,
  pdc_sales_security  TINYINT NOT NULL DEFAULT 0,
  pdc_bank_code       VARCHAR(20) NOT NULL DEFAULT '',
  pdc_chq_type        INT NOT NULL DEFAULT -1,
  pdc_chq_no          VARCHAR(30) NOT NULL DEFAULT '',
  pdc_chq_date        DATE NULL,
  pdc_remarks         VARCHAR(255) NOT NULL DEFAULT '',
  pdc_total           DECIMAL(14,2) NOT NULL DEFAULT 0,
  pdc_status          DECIMAL(14,2) NOT NULL DEFAULT 0,
  pdc_cancel_flag     TINYINT NOT NULL DEFAULT 0,
  pdc_scheme_code     VARCHAR(20) NOT NULL DEFAULT '',
  created_by          INT NULL,
  created_date        DATE NULL,
  created_time        TIME NULL,
  pdc_util_flag       VARCHAR(2) NOT NULL DEFAULT '0',
  pdc_transfer_flag   TINYINT NOT NULL DEFAULT 0,
  pdc_master_no       VARCHAR(30) NOT NULL DEFAULT '',
  pdc_tmp_rec_no      VARCHAR(30) NOT NULL DEFAULT '',
  pdc_promoter_code   VARCHAR(20) NOT NULL DEFAULT '',
  pdc_use_flag        TINYINT NOT NULL DEFAULT 0,
  pdc_print_flag      TINYINT NOT NULL DEFAULT 0,
  x_pdc_no            BIGINT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (unit_code, pdc_product_code, pdc_no),
  UNIQUE KEY uq_x_pdc_no (x_pdc_no),
  KEY ix_unit_date_product (unit_code, pdc_date, pdc_product_code),
  KEY ix_unit_master (unit_code, pdc_master_no),
  KEY ix_unit_agent_date (unit_code, pdc_agent_code, pdc_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The outstanding sums are kept as the bill lines give them (thousandths); the short amount
-- stays whole.
ALTER TABLE circ_outstanding
  MODIFY os_op_bal      DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_prev_bill   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_curr_bill   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_receipt     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ret_amt     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sale_amt    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_total_os    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_closing_bal DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sec_contr   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sec_bal     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_oth_credit  DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_debit       DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_credit      DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ub_debit    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ub_credit   DECIMAL(14,3) NOT NULL DEFAULT 0;

-- The control account of a billed period: per product and data view, the bill account (type 1),
-- the security account (type 2) and the sale copies (type 3), each head at its listing priority.
CREATE TABLE IF NOT EXISTS circ_control (
  unit_code           VARCHAR(10) NOT NULL,
  control_pdt_code    VARCHAR(10) NOT NULL,
  control_head        VARCHAR(100) NOT NULL,
  control_debit_amt   DECIMAL(14,2) NOT NULL DEFAULT 0,
  control_credit_amt  DECIMAL(14,2) NOT NULL DEFAULT 0,
  control_type        TINYINT NOT NULL,
  control_from_date   DATE NOT NULL,
  control_to_date     DATE NOT NULL,
  control_use_flag    TINYINT NOT NULL DEFAULT 0,
  control_priority    TINYINT NOT NULL,
  KEY ix_block (unit_code, control_pdt_code, control_from_date, control_to_date, control_type, control_use_flag,
                control_priority)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Daily bill lines kept by the outside daily-bill system, in the bill lines' layout.
CREATE TABLE IF NOT EXISTS circ_dlybilldetails LIKE zav_billdetails;

-- The daily product's sales day book: one row per agent bill of a unit and period.
CREATE TABLE IF NOT EXISTS circ_salesdaybook (
  unit_code            VARCHAR(10) NOT NULL,
  product_code         VARCHAR(10) NOT NULL,
  sb_agent_code        VARCHAR(20) NOT NULL,
  sb_agent_bill_no     VARCHAR(20) NOT NULL DEFAULT '',
  sb_daily_copy        INT NOT NULL DEFAULT 0,
  sb_daily_value       DECIMAL(14,3) NOT NULL DEFAULT 0,
  sb_sunday_copy       INT NOT NULL DEFAULT 0,
  sb_sunday_value      DECIMAL(14,3) NOT NULL DEFAULT 0,
  sb_total_copy        INT NOT NULL DEFAULT 0,
  sb_total_value       DECIMAL(14,3) NOT NULL DEFAULT 0,
  sb_sec_contribution  DECIMAL(14,2) NOT NULL DEFAULT 0,
  sb_int_sec           DECIMAL(14,3) NOT NULL DEFAULT 0,
  sb_from_date         DATE NOT NULL,
  sb_to_date           DATE NOT NULL,
  KEY ix_period (unit_code, product_code, sb_from_date, sb_to_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The postings sum a period's lines by agent, kind and journal code: read from the index alone.
CREATE INDEX IF NOT EXISTS ix_postings ON zav_billdetails (unit_code, bill_date, bill_ac_code, bill_agent_code,
  bill_rec_no, bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies);
CREATE INDEX IF NOT EXISTS ix_postings ON brv_billdetails (unit_code, bill_date, bill_ac_code, bill_agent_code,
  bill_rec_no, bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies);
CREATE INDEX IF NOT EXISTS ix_postings ON wkly_billdetails (unit_code, bill_date, bill_ac_code, bill_agent_code,
  bill_rec_no, bill_use_flag, bill_debit_amount, bill_credit_amount, bill_copies);

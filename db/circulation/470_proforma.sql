-- Weekly proforma: the proforma bill lines of each proforma product (the bill-line layout), the
-- days each product is billed on, and the outstanding and trial balance of each proforma period.
CREATE TABLE IF NOT EXISTS wkly_proforma LIKE zav_billdetails;

-- The billed days of each proforma product, maintained outside the program.
CREATE TABLE IF NOT EXISTS circ_monthlybilldate (
  product_code  VARCHAR(10) NOT NULL,
  bill_date     DATE NOT NULL,
  PRIMARY KEY (product_code, bill_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Each agent's closing balance of a proforma period, the next period's opening balance;
-- debit minus credit is the balance (both zero or negative, as in circ_trialbalance).
CREATE TABLE IF NOT EXISTS circ_proforma_trialbalance LIKE circ_trialbalance;

-- One row per agent account and proforma period: the period's lines summed by kind beside the
-- previous period's figures. Amounts carry three decimals like the lines.
CREATE TABLE IF NOT EXISTS circ_proforma_outstanding (
  unit_code            VARCHAR(10) NOT NULL,
  product_code         VARCHAR(10) NOT NULL,
  os_agent_code        VARCHAR(20) NOT NULL,
  os_op_bal            DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_prev_sale_copies  INT NOT NULL DEFAULT 0,
  os_prev_bill         DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_prev_collectable  DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_prev_receipt      DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_prev_short_amt    DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_prev_ret_copies   INT NOT NULL DEFAULT 0,
  os_prev_ret_amt      DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_curr_bill         DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_receipt           DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_ret_copy          INT NOT NULL DEFAULT 0,
  os_ret_amt           DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_sale_copy         INT NOT NULL DEFAULT 0,
  os_sale_amt          DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_short_amt         DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_total_os          DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_closing_bal       DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_from_date         DATE NOT NULL,
  os_to_date           DATE NOT NULL,
  os_debit             DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_credit            DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_collectable       DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_target            DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_agent_status      TINYINT NOT NULL DEFAULT 0,
  KEY ix_period (unit_code, product_code, os_from_date, os_to_date, os_agent_code),
  KEY ix_agent (unit_code, product_code, os_agent_code, os_to_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

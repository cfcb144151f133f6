-- Circulation trial balance: each agent account's balance per product and billing period,
-- carried into the next bill (debit minus credit is the balance).
CREATE TABLE IF NOT EXISTS circ_trialbalance (
  unit_code          VARCHAR(10) NOT NULL,
  tb_product_code    VARCHAR(10) NOT NULL,
  tb_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  tb_agent_code      VARCHAR(20) NOT NULL,
  tb_debit_amount    DECIMAL(14,2) NOT NULL DEFAULT 0,
  tb_credit_amount   DECIMAL(14,2) NOT NULL DEFAULT 0,
  tb_from_date       DATE NOT NULL,
  tb_to_date         DATE NOT NULL,
  KEY ix_agent_period (tb_agent_code, tb_from_date, tb_to_date, unit_code),
  KEY ix_unit_period (unit_code, tb_product_code, tb_from_date, tb_to_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

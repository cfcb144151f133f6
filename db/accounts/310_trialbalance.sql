-- Accounts trial balance: one row per unit, day, head pair, product, company, narration and
-- source, to which later postings of the day are added.
CREATE TABLE IF NOT EXISTS acc_trialbalance (
  unit_code        VARCHAR(10) NOT NULL,
  tb_comp_code     VARCHAR(5) NOT NULL,
  tb_ac_code       VARCHAR(15) NOT NULL,
  tb_opp_ac_code   VARCHAR(15) NOT NULL DEFAULT '',
  tb_date          DATE NOT NULL,
  tb_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  tb_debit_amt     DECIMAL(14,2) NOT NULL DEFAULT 0,
  tb_credit_amt    DECIMAL(14,2) NOT NULL DEFAULT 0,
  tb_use_flag      TINYINT NOT NULL DEFAULT 0,
  tb_narration     VARCHAR(255) NOT NULL DEFAULT '',
  tb_from_ledger   VARCHAR(10) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The receipt postings find their day's row by these columns under a row lock.
CREATE INDEX IF NOT EXISTS ix_merge ON acc_trialbalance
  (unit_code, tb_date, tb_ac_code, tb_opp_ac_code, tb_product_code, tb_comp_code, tb_from_ledger, tb_narration);

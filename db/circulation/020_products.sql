-- Products: one row per product of the publisher.
CREATE TABLE IF NOT EXISTS productmaster (
  product_code             VARCHAR(10) NOT NULL,
  product_name             VARCHAR(100) NOT NULL DEFAULT '',
  product_bill_cycle       TINYINT NOT NULL DEFAULT 1,
  product_active           TINYINT NOT NULL DEFAULT 0,
  product_isvisible        TINYINT NOT NULL DEFAULT 0,
  product_priority         INT NOT NULL DEFAULT 0,
  product_proforma         TINYINT NOT NULL DEFAULT 0,
  product_group            TINYINT NOT NULL DEFAULT 0,
  product_rate             DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_rate_date        DATE NULL,
  product_ret_amt          DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_sal_ret_amt      DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_old_ret_amt      DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_old_sal_ret_amt  DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_comm_rate        DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_bonus_copy       INT NOT NULL DEFAULT 0,
  product_weekday          TINYINT NOT NULL DEFAULT 0,
  product_security         TINYINT NOT NULL DEFAULT 0,
  product_sch_commission   DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_spl_disc         DECIMAL(12,2) NOT NULL DEFAULT 0,
  product_in_bonus         TINYINT NOT NULL DEFAULT 0,
  product_bill_bonus       TINYINT NOT NULL DEFAULT 0,
  product_amend            TINYINT NOT NULL DEFAULT 0,
  product_app_circ         TINYINT NOT NULL DEFAULT 0,
  created_by               INT NULL,
  created_date             DATE NULL,
  created_time             TIME NULL,
  modified_by              INT NULL,
  modified_date            DATE NULL,
  modified_time            TIME NULL,
  PRIMARY KEY (product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Settings of the year (set_key "SUNDAYDAILY" and the like).
CREATE TABLE IF NOT EXISTS settings (
  set_key  VARCHAR(50) NOT NULL,
  set_val  VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (set_key)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

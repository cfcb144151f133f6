-- Tables of other subsystems that the agent queries read, reduced to the columns they read.
-- Each is created only when the schema does not have it yet.

CREATE TABLE IF NOT EXISTS fieldpromoter (
  unit_code              VARCHAR(10) NOT NULL,
  promoter_code          VARCHAR(20) NOT NULL,
  promoter_name          VARCHAR(100) NOT NULL DEFAULT '',
  promoter_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  promoter_ins_code      VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, promoter_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_area (
  area_code          VARCHAR(20) NOT NULL,
  area_name          VARCHAR(100) NOT NULL DEFAULT '',
  area_master_unit   VARCHAR(10) NOT NULL DEFAULT '',
  area_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  area_master_area   VARCHAR(20) NOT NULL DEFAULT '',
  area_priority      INT NOT NULL DEFAULT 0,
  KEY ix_area (area_master_unit, area_product_code, area_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_droppingpoint (
  unit_code          VARCHAR(10) NOT NULL,
  drop_code          VARCHAR(20) NOT NULL,
  drop_name          VARCHAR(100) NOT NULL DEFAULT '',
  drop_vehicle       VARCHAR(20) NOT NULL DEFAULT '',
  drop_route         VARCHAR(20) NOT NULL DEFAULT '',
  drop_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  drop_priority      DECIMAL(12,5) NOT NULL DEFAULT 0,
  KEY ix_drop (unit_code, drop_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_ag_copy (
  unit_code           VARCHAR(10) NOT NULL,
  agent_serialno      VARCHAR(20) NOT NULL DEFAULT '',
  agent_code          VARCHAR(20) NOT NULL,
  agent_product_code  VARCHAR(10) NOT NULL,
  agent_copy_type     VARCHAR(20) NOT NULL DEFAULT '',
  agent_sub_code      VARCHAR(30) NOT NULL DEFAULT '',
  agent_scheme_code   VARCHAR(20) NOT NULL DEFAULT '',
  agent_current_copy  INT NOT NULL DEFAULT 0,
  KEY ix_copy_agent (unit_code, agent_product_code, agent_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_outstanding (
  unit_code        VARCHAR(10) NOT NULL,
  product_code     VARCHAR(10) NOT NULL,
  os_agent_code    VARCHAR(20) NOT NULL,
  os_from_date     DATE NULL,
  os_to_date       DATE NULL,
  os_lastday_copy  INT NOT NULL DEFAULT 0,
  os_op_bal        DECIMAL(14,2) NOT NULL DEFAULT 0,
  os_curr_bill     DECIMAL(14,2) NOT NULL DEFAULT 0,
  os_sec_bal       DECIMAL(14,2) NOT NULL DEFAULT 0,
  os_total_os      DECIMAL(14,2) NOT NULL DEFAULT 0,
  KEY ix_os_agent (unit_code, os_agent_code, os_to_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Journals on agents' accounts: the columns the character letters read.
CREATE TABLE IF NOT EXISTS circ_journalentry (
  unit_code          VARCHAR(10) NOT NULL,
  je_code            VARCHAR(30) NOT NULL,
  je_product_code    VARCHAR(10) NOT NULL,
  je_date            DATE NOT NULL,
  je_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  je_journal_code    VARCHAR(20) NOT NULL DEFAULT '',
  je_bonus_per       DECIMAL(8,3) NOT NULL DEFAULT 0,
  KEY ix_unit_product_date (unit_code, je_product_code, je_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Changes of copies recorded ahead of their day, posted later as amendments by their transfers.

-- Dated changes: one row per copy line (the line's latest change), cleared for a new transfer
-- whenever the entry window changes it.
CREATE TABLE IF NOT EXISTS spec_amendment (
  unit_code                VARCHAR(10) NOT NULL,
  amendment_slno           INT NOT NULL DEFAULT 0,
  amendment_product_code   VARCHAR(10) NOT NULL,
  amendment_copy_type      VARCHAR(20) NOT NULL DEFAULT 'CP00000001',
  amendment_agent_code     VARCHAR(20) NOT NULL,
  amendment_agent_slno     VARCHAR(20) NOT NULL DEFAULT '',
  amendment_sub_code       VARCHAR(30) NOT NULL,
  amendment_date           DATE NULL,
  amendment_copies         INT NOT NULL DEFAULT 0,
  amendment_transfer_flag  TINYINT NOT NULL DEFAULT 0,
  created_by               INT NULL,
  created_date             DATE NULL,
  created_time             TIME NULL,
  modified_by              INT NULL,
  modified_date            DATE NULL,
  modified_time            TIME NULL,
  UNIQUE KEY ux_line (unit_code, amendment_product_code, amendment_agent_code, amendment_sub_code),
  KEY ix_day (unit_code, amendment_product_code, amendment_date, amendment_transfer_flag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Standing week-day changes: signed copies per day of the week from a date on.
CREATE TABLE IF NOT EXISTS auto_amendment (
  unit_code               VARCHAR(10) NOT NULL,
  amendment_code          INT NOT NULL DEFAULT 0,
  amendment_product_code  VARCHAR(10) NOT NULL,
  amendment_agent_code    VARCHAR(20) NOT NULL,
  amendment_copy_type     VARCHAR(20) NOT NULL DEFAULT 'CP00000001',
  amendment_agent_slno    VARCHAR(20) NOT NULL DEFAULT '',
  amendment_sub_code      VARCHAR(30) NOT NULL,
  amendment_sun           INT NOT NULL DEFAULT 0,
  amendment_mon           INT NOT NULL DEFAULT 0,
  amendment_tue           INT NOT NULL DEFAULT 0,
  amendment_wed           INT NOT NULL DEFAULT 0,
  amendment_thu           INT NOT NULL DEFAULT 0,
  amendment_fri           INT NOT NULL DEFAULT 0,
  amendment_sat           INT NOT NULL DEFAULT 0,
  amendment_from_date     DATE NULL,
  amendment_cancel_flag   TINYINT NOT NULL DEFAULT 0,
  created_by              INT NULL,
  created_date            DATE NULL,
  created_time            TIME NULL,
  modified_by             INT NULL,
  modified_date           DATE NULL,
  modified_time           TIME NULL,
  UNIQUE KEY ux_line (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno, amendment_sub_code),
  KEY ix_from (unit_code, amendment_product_code, amendment_cancel_flag, amendment_from_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Changes canvassed by field promoters, staged until their transfer.
CREATE TABLE IF NOT EXISTS promoter_amendment (
  unit_code                 VARCHAR(10) NOT NULL,
  amendment_code            VARCHAR(30) NOT NULL,
  amendment_product_code    VARCHAR(10) NOT NULL,
  amendment_date            DATE NULL,
  amendment_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  amendment_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  amendment_sub_code        VARCHAR(30) NOT NULL DEFAULT '',
  amendment_copy_type       VARCHAR(20) NOT NULL DEFAULT '',
  amendment_plus            INT NOT NULL DEFAULT 0,
  amendment_minus           INT NOT NULL DEFAULT 0,
  amendment_can_code        VARCHAR(20) NOT NULL DEFAULT '',
  amendment_transfer_flag   TINYINT NOT NULL DEFAULT 0,
  amendment_cancel_flag     TINYINT NOT NULL DEFAULT 0,
  created_by                INT NULL,
  created_date              DATE NULL,
  created_time              TIME NULL,
  PRIMARY KEY (unit_code, amendment_product_code, amendment_code),
  KEY ix_waiting (unit_code, amendment_product_code, amendment_transfer_flag, amendment_cancel_flag, amendment_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

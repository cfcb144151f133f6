-- The copies model: every change of an agent's copy line (amendment) and the line's running copies.
-- A line is (unit, product, agent code, copy type, sub code, scheme code); the copies of a line on a
-- day are the total of its greatest amendment code dated on or before that day.

CREATE TABLE IF NOT EXISTS amendment (
  unit_code                  VARCHAR(10) NOT NULL,
  amendment_code             VARCHAR(20) NOT NULL,
  amendment_product_code     VARCHAR(10) NOT NULL,
  amendment_agent_code       VARCHAR(20) NOT NULL,
  amendment_agent_serialno   VARCHAR(20) NOT NULL DEFAULT '',
  amendment_sub_code         VARCHAR(30) NOT NULL DEFAULT '',
  amendment_copy_type        VARCHAR(10) NOT NULL,
  amendment_scheme_code      VARCHAR(30) NOT NULL DEFAULT '',
  amendment_date             DATE NOT NULL,
  amendment_previous_copies  INT NOT NULL DEFAULT 0,
  amendment_plus             INT NOT NULL DEFAULT 0,
  amendment_minus            INT NOT NULL DEFAULT 0,
  amendment_total            INT NOT NULL DEFAULT 0,
  amendment_use_flag         TINYINT NOT NULL DEFAULT 0,
  amendment_auto_flag        TINYINT NOT NULL DEFAULT 0,
  amendment_reason           VARCHAR(20) NOT NULL DEFAULT '',
  created_by                 INT NULL,
  created_date               DATE NULL,
  created_time               TIME NULL,
  PRIMARY KEY (unit_code, amendment_product_code, amendment_code),
  -- Copies of every line on a day and over a range: grouped by line, filtered by date and flag,
  -- the code comes with the primary key, so the index alone answers the grouping.
  KEY ix_line_date (unit_code, amendment_product_code, amendment_agent_code, amendment_copy_type,
                    amendment_sub_code, amendment_scheme_code, amendment_date, amendment_use_flag),
  -- The changes of a day or of a range of days, with the line, so a range reading needs no row.
  KEY ix_date (unit_code, amendment_product_code, amendment_date, amendment_use_flag, amendment_agent_code,
               amendment_copy_type, amendment_sub_code, amendment_scheme_code),
  -- An agent's lines by serial number (agent tables join on it).
  KEY ix_serial (unit_code, amendment_agent_serialno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_ag_copy (
  unit_code           VARCHAR(10) NOT NULL,
  agent_serialno      VARCHAR(20) NOT NULL DEFAULT '',
  agent_code          VARCHAR(20) NOT NULL,
  agent_product_code  VARCHAR(10) NOT NULL,
  agent_copy_type     VARCHAR(10) NOT NULL,
  agent_sub_code      VARCHAR(30) NOT NULL DEFAULT '',
  agent_scheme_code   VARCHAR(30) NOT NULL DEFAULT '',
  agent_current_copy  INT NOT NULL DEFAULT 0,
  -- One row per copy line: two workstations creating the same line cannot both succeed.
  PRIMARY KEY (unit_code, agent_product_code, agent_code, agent_copy_type, agent_sub_code, agent_scheme_code),
  KEY ix_serial (unit_code, agent_serialno, agent_product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

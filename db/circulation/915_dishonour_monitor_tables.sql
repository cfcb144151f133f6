-- The older agent layout and the older monthly outstanding that the dishonour cheque monitor
-- report reads. No window of the program writes them: an installation that kept them loads them.
CREATE TABLE IF NOT EXISTS circ_agentmaster (
  unit_code       VARCHAR(10) NOT NULL,
  agent_serialno  VARCHAR(20) NOT NULL,
  agent_name      VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, agent_serialno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per agent and product group (agent_scheme_code); agent_route is the agent's edition.
CREATE TABLE IF NOT EXISTS circ_agentdetails (
  unit_code             VARCHAR(10) NOT NULL,
  agent_serialno        VARCHAR(20) NOT NULL,
  agent_scheme_code     VARCHAR(20) NOT NULL DEFAULT '',
  agent_promoter_code   VARCHAR(20) NOT NULL DEFAULT '',
  agent_inspector_code  VARCHAR(20) NOT NULL DEFAULT '',
  agent_route           VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, agent_serialno, agent_scheme_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- An agent's outstanding of one month of a unit.
CREATE TABLE IF NOT EXISTS circ_dlyoutstanding (
  unit_code      VARCHAR(10) NOT NULL,
  os_agent_code  VARCHAR(20) NOT NULL,
  os_from_date   DATE NOT NULL,
  os_to_date     DATE NOT NULL,
  os_ledger_bal  DECIMAL(14,2) NOT NULL DEFAULT 0,
  os_sec_bal     DECIMAL(14,2) NOT NULL DEFAULT 0,
  os_bill_amt    DECIMAL(14,3) NOT NULL DEFAULT 0,
  os_copy        INT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, os_agent_code, os_from_date),
  KEY ix_unit_to (unit_code, os_to_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

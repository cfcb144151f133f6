-- Agents: the header of an agent of a unit, one product line per product it takes, its photo,
-- and the agent groups that reports limit their agents to.

CREATE TABLE IF NOT EXISTS circ_agmaster (
  unit_code          VARCHAR(10) NOT NULL,
  agent_slno         VARCHAR(20) NOT NULL,
  agent_name         VARCHAR(150) NOT NULL DEFAULT '',
  agent_location     VARCHAR(100) NOT NULL DEFAULT '',
  agent_add1         VARCHAR(150) NOT NULL DEFAULT '',
  agent_add2         VARCHAR(150) NOT NULL DEFAULT '',
  agent_add3         VARCHAR(150) NOT NULL DEFAULT '',
  agent_phone        VARCHAR(50) NOT NULL DEFAULT '',
  agent_dob          DATE NULL,
  agent_region_code  VARCHAR(20) NOT NULL DEFAULT '',
  agent_mal_slip     TINYINT NOT NULL DEFAULT 0,
  agent_mal_name     VARCHAR(150) NOT NULL DEFAULT '',
  agent_mal_loc      VARCHAR(150) NOT NULL DEFAULT '',
  agent_exc          TINYINT NOT NULL DEFAULT 0,
  agent_type         TINYINT NOT NULL DEFAULT 0,
  agent_char         VARCHAR(20) NOT NULL DEFAULT '',
  agent_character    VARCHAR(20) NOT NULL DEFAULT '',
  agent_stall        TINYINT NOT NULL DEFAULT 0,
  agent_sale_type    TINYINT NOT NULL DEFAULT -1,
  agent_bank_code    VARCHAR(20) NOT NULL DEFAULT '',
  agent_ac_no        VARCHAR(50) NOT NULL DEFAULT '',
  agent_flag         TINYINT NOT NULL DEFAULT 0,
  created_by         INT NULL,
  created_date       DATE NULL,
  created_time       TIME NULL,
  modified_by        INT NULL,
  modified_date      DATE NULL,
  modified_time      TIME NULL,
  PRIMARY KEY (unit_code, agent_slno),
  KEY ix_agent_name (unit_code, agent_name),
  KEY ix_agent_location (unit_code, agent_location)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One line per agent and product. The agent code finds the agent in a product, so it is
-- unique within a unit and product. agent_p_disable: 0 for an agent the bill run bills.
CREATE TABLE IF NOT EXISTS circ_agdetails (
  unit_code            VARCHAR(10) NOT NULL,
  agent_serialno       VARCHAR(20) NOT NULL,
  agent_code           VARCHAR(20) NOT NULL,
  agent_product_code   VARCHAR(10) NOT NULL,
  agent_promoter_code  VARCHAR(20) NOT NULL DEFAULT '',
  agent_edition_code   VARCHAR(20) NOT NULL DEFAULT '',
  agent_vehicle_code   VARCHAR(20) NOT NULL DEFAULT '',
  agent_drop_code      VARCHAR(20) NOT NULL DEFAULT '',
  agent_area_code      VARCHAR(20) NOT NULL DEFAULT '',
  agent_doj            DATE NULL,
  agent_comm           DECIMAL(12,2) NOT NULL DEFAULT 0,
  agent_comm_per       TINYINT NOT NULL DEFAULT 0,
  agent_sec_contr      DECIMAL(12,2) NOT NULL DEFAULT 0,
  agent_sec_contr_per  TINYINT NOT NULL DEFAULT 0,
  agent_sal_agent      TINYINT NOT NULL DEFAULT 0,
  agent_margin_copies  INT NOT NULL DEFAULT 0,
  agent_disabled       TINYINT NOT NULL DEFAULT 0,
  agent_status_date    DATE NULL,
  agent_bill           TINYINT NOT NULL DEFAULT 0,
  agent_slip           TINYINT NOT NULL DEFAULT 0,
  agent_bill_bonus     TINYINT NOT NULL DEFAULT 0,
  agent_show_target    TINYINT NOT NULL DEFAULT 0,
  agent_use_flag       TINYINT NOT NULL DEFAULT 0,
  agent_freeze         VARCHAR(10) NOT NULL DEFAULT '',
  agent_p_disable      TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, agent_serialno, agent_product_code),
  UNIQUE KEY uq_agent_code (unit_code, agent_product_code, agent_code),
  KEY ix_agent_code_any_product (unit_code, agent_code),
  KEY ix_agent_route (unit_code, agent_product_code, agent_vehicle_code),
  KEY ix_agent_drop (unit_code, agent_product_code, agent_drop_code),
  KEY ix_agent_promoter (unit_code, agent_product_code, agent_promoter_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The agent's photo: a JPEG file's bytes, one row per agent of a unit.
CREATE TABLE IF NOT EXISTS circ_ag_det (
  unit_code    VARCHAR(10) NOT NULL,
  agent_slno   VARCHAR(20) NOT NULL,
  agent_photo  LONGBLOB NULL,
  PRIMARY KEY (unit_code, agent_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Agent groups: group codes are unique across units, since readers find a group by its code.
CREATE TABLE IF NOT EXISTS agentgroup (
  unit_code        VARCHAR(10) NOT NULL,
  ag_product_code  VARCHAR(10) NOT NULL,
  ag_group_code    VARCHAR(20) NOT NULL,
  ag_group_name    VARCHAR(100) NOT NULL DEFAULT '',
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  modified_by      INT NULL,
  modified_date    DATE NULL,
  modified_time    TIME NULL,
  PRIMARY KEY (ag_group_code),
  KEY ix_group_unit (unit_code, ag_product_code, ag_group_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS agentgroupdetails (
  unit_code         VARCHAR(10) NOT NULL,
  agdet_group_code  VARCHAR(20) NOT NULL,
  agdet_pdt_code    VARCHAR(10) NOT NULL,
  agdet_agent_code  VARCHAR(20) NOT NULL,
  KEY ix_member_group (agdet_group_code, agdet_agent_code),
  KEY ix_member_unit (unit_code, agdet_pdt_code, agdet_group_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Scheme subscriptions, free-copy entries and other-sales orders as the agent print order
-- reads them (and the subscriptions' shakha and event, which the organisation registers read).
-- Their own windows add the rest of their columns; a table that exists already only gains the
-- columns read here.

CREATE TABLE IF NOT EXISTS circ_schememaster (
  sch_code  VARCHAR(30) NOT NULL,
  PRIMARY KEY (sch_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
ALTER TABLE circ_schememaster
  ADD COLUMN IF NOT EXISTS sch_name VARCHAR(100) NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS circ_schemedet (
  unit_code  VARCHAR(10) NOT NULL,
  sch_slno   INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (sch_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_code         VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_sub_code     VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_pdt_code     VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_from_date    DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_to_date      DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_status       TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_cancel_flag  TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_shakha_code  VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_event_code   VARCHAR(30) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS ix_sch_sub (unit_code, sch_sub_code),
  ADD KEY IF NOT EXISTS ix_shakha (sch_shakha_code);

CREATE TABLE IF NOT EXISTS circ_freedet (
  unit_code  VARCHAR(10) NOT NULL,
  free_slno  INT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (free_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
ALTER TABLE circ_freedet
  ADD COLUMN IF NOT EXISTS free_sub_code     VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS free_agent_code   VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS free_pdt_code     VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS free_copies       INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS free_start_date   DATE NULL,
  ADD COLUMN IF NOT EXISTS free_end_date     DATE NULL,
  ADD COLUMN IF NOT EXISTS free_bill         TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS free_disabled     TINYINT NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_free_agent (unit_code, free_agent_code);

ALTER TABLE circ_jx
  ADD COLUMN IF NOT EXISTS jx_sub_code    VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_agent_code  VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_copy_type   VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_pdt_code    VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_copies      INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_status      TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_start_flag  TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_crm_flag    TINYINT NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_jx_agent_code (unit_code, jx_agent_code);

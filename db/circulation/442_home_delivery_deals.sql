-- The split of a home-delivery deal's amount over groups, and the list of groups, which is kept
-- outside the program (tests and demo data fill it here).
CREATE TABLE IF NOT EXISTS circ_yqgroups (
  unit_code         VARCHAR(10) NOT NULL,
  egtrans_yq_slno   VARCHAR(20) NOT NULL,
  egtrans_yq_group  VARCHAR(20) NOT NULL,
  egtrans_amount    DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, egtrans_yq_slno, egtrans_yq_group)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_yqgroup (
  group_code  VARCHAR(20) NOT NULL PRIMARY KEY,
  group_name  VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The lines of a deal's agent (line edit, reports by agent).
ALTER TABLE circ_yqtrans
  ADD KEY IF NOT EXISTS ix_agent (unit_code, etrans_agent_code, etrans_yq_slno);

-- Other-sales orders: the columns by which the agent master re-points an agent's orders to
-- the promoter and edition of its product line. The enrolment adds its own columns.
CREATE TABLE IF NOT EXISTS circ_jx (
  unit_code             VARCHAR(10) NOT NULL,
  jx_code               VARCHAR(20) NOT NULL,
  jx_agent_slno         VARCHAR(20) NOT NULL DEFAULT '',
  jx_fs_code            VARCHAR(20) NOT NULL DEFAULT '',
  jx_agent_region_code  VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, jx_code),
  KEY ix_jx_agent (unit_code, jx_agent_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

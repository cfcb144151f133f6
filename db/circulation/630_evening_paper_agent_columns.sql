-- The agent columns the evening paper's seven-day print order groups and filters by; their values
-- come from outside the program: the territory officer, the bureau, the edition the paper goes
-- with ("route"), the sub-area and the scheme combination ("CMB" and five digits).
ALTER TABLE circ_agdetails
  ADD COLUMN IF NOT EXISTS agent_inspector_code VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS agent_bureau_code    VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS agent_route          VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS agent_area           VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS agent_scheme_code    VARCHAR(20) NOT NULL DEFAULT '';

-- Bureaus of a unit, kept outside the program.
CREATE TABLE IF NOT EXISTS bureaumaster (
  unit_code    VARCHAR(10) NOT NULL,
  bureau_code  VARCHAR(20) NOT NULL,
  bureau_name  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, bureau_code),
  KEY ix_name (unit_code, bureau_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sub-areas of a unit and product, kept outside the program.
CREATE TABLE IF NOT EXISTS area_master (
  unit_code          VARCHAR(10) NOT NULL,
  area_product_code  VARCHAR(10) NOT NULL,
  area_code          VARCHAR(20) NOT NULL,
  area_name          VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, area_product_code, area_code),
  KEY ix_name (unit_code, area_product_code, area_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

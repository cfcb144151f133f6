-- The outside daily-bill system's outstanding rows: the shortfall window writes each agent's short
-- for the month of its target there. The table belongs to that system; this copy serves tests and
-- demonstration data.
CREATE TABLE IF NOT EXISTS qrx_outstanding (
  unit_code      VARCHAR(10) NOT NULL,
  pdt_code       VARCHAR(10) NOT NULL,
  issue_code     VARCHAR(20) NOT NULL,
  os_from_date   DATE NOT NULL,
  os_to_date     DATE NOT NULL,
  os_agent_code  VARCHAR(20) NOT NULL,
  os_agent_slno  VARCHAR(20) NOT NULL DEFAULT '',
  os_short       DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, pdt_code, os_from_date, os_agent_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

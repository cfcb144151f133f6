-- Sponsor deals: copies a client pays for, delivered to one subscriber on chosen days. The
-- deal code is a code of the unit's "SP_" series, unique over all units.
CREATE TABLE IF NOT EXISTS circ_sponsor (
  unit_code             VARCHAR(10) NOT NULL,
  spons_code            VARCHAR(30) NOT NULL,
  spons_sub_code        VARCHAR(30) NOT NULL DEFAULT '',
  spons_client_name     VARCHAR(150) NOT NULL DEFAULT '',
  spons_client_address  VARCHAR(500) NOT NULL DEFAULT '',
  spons_can_by          INT NOT NULL DEFAULT -1,
  spons_can_code        VARCHAR(30) NOT NULL DEFAULT '',
  spons_can_name        VARCHAR(150) NOT NULL DEFAULT '',
  spons_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  spons_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  spons_inc_amount      DECIMAL(14,3) NOT NULL DEFAULT 0,
  spons_inc_paid        DECIMAL(14,3) NOT NULL DEFAULT 0,
  spons_deal_amt        DECIMAL(14,3) NOT NULL DEFAULT 0,
  spons_rate            DECIMAL(14,3) NOT NULL DEFAULT 0,
  spons_pdt_code        VARCHAR(10) NOT NULL DEFAULT '',
  spons_copies          INT NOT NULL DEFAULT 0,
  created_by            INT NULL,
  created_date          DATE NULL,
  created_time          TIME NULL,
  PRIMARY KEY (spons_code),
  KEY ix_spons_unit (unit_code, spons_pdt_code, spons_agent_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The days of a deal: the copies sponsored for that day alone.
CREATE TABLE IF NOT EXISTS circ_sponsdet (
  sdet_id            INT NOT NULL AUTO_INCREMENT,
  unit_code          VARCHAR(10) NOT NULL,
  sdet_spons_code    VARCHAR(30) NOT NULL,
  sdet_spons_date    DATE NOT NULL,
  sdet_spons_copies  INT NOT NULL DEFAULT 0,
  PRIMARY KEY (sdet_id),
  KEY ix_sdet_deal (unit_code, sdet_spons_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The records that own copy lines of their own, reduced to the columns the amendment side reads:
-- scheme subscriptions (a line per live subscription) and other-sales orders (a line per started
-- order). Their own subsystems add the rest.
CREATE TABLE IF NOT EXISTS circ_schemedet (
  unit_code        VARCHAR(10) NOT NULL,
  sch_slno         INT NOT NULL AUTO_INCREMENT,
  sch_code         VARCHAR(30) NOT NULL DEFAULT '',
  sch_shakha_code  VARCHAR(30) NOT NULL DEFAULT '',
  sch_event_code   VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (sch_slno),
  KEY ix_shakha (sch_shakha_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_sub_code     VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_pdt_code     VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_from_date    DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_to_date      DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_status       TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_cancel_flag  TINYINT NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_sch_unit_product (unit_code, sch_pdt_code, sch_sub_code);

ALTER TABLE circ_jx
  ADD COLUMN IF NOT EXISTS jx_sub_code    VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_pdt_code    VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_copy_type   VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_copies      INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_status      TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_start_flag  TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_start_date  DATE NULL,
  ADD KEY IF NOT EXISTS ix_jx_sub (unit_code, jx_sub_code);

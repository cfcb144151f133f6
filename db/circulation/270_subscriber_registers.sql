-- The small registers of the "Sub Master" menu and the organisation's unions and shakhas.
-- Every code is unique over all units: a code held by any unit is never issued again.

CREATE TABLE IF NOT EXISTS circ_resassociation (
  unit_code      VARCHAR(10) NOT NULL,
  ra_code        VARCHAR(30) NOT NULL,
  ra_name        VARCHAR(255) NULL,
  ra_contact     VARCHAR(255) NULL,
  ra_location    VARCHAR(255) NULL,
  ra_phone       VARCHAR(100) NULL,
  ra_remarks     VARCHAR(500) NULL,
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  UNIQUE KEY uq_ra_code (ra_code),
  KEY ix_unit (unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_wellwisher (
  unit_code      VARCHAR(10) NOT NULL,
  well_code      VARCHAR(30) NOT NULL,
  well_name      VARCHAR(255) NULL,
  well_location  VARCHAR(255) NULL,
  well_phone     VARCHAR(100) NULL,
  well_remarks   VARCHAR(500) NULL,
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  UNIQUE KEY uq_well_code (well_code),
  KEY ix_unit (unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_event (
  unit_code       VARCHAR(10) NOT NULL,
  event_code      VARCHAR(30) NOT NULL,
  event_name      VARCHAR(255) NULL,
  event_pdt_code  VARCHAR(10) NOT NULL DEFAULT '',
  event_from      DATE NULL,
  event_to        DATE NULL,
  event_location  VARCHAR(255) NULL,
  event_remarks   VARCHAR(500) NULL,
  created_by      INT NULL,
  created_date    DATE NULL,
  created_time    TIME NULL,
  modified_by     INT NULL,
  modified_date   DATE NULL,
  modified_time   TIME NULL,
  UNIQUE KEY uq_event_code (event_code),
  KEY ix_unit (unit_code, event_pdt_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_union (
  unit_code            VARCHAR(10) NOT NULL,
  union_id             VARCHAR(30) NOT NULL,
  union_name           VARCHAR(255) NULL,
  union_add1           VARCHAR(255) NULL,
  union_add2           VARCHAR(255) NULL,
  union_town           VARCHAR(255) NULL,
  union_pin            VARCHAR(50) NULL,
  union_district       VARCHAR(20) NULL,
  union_president      VARCHAR(255) NULL,
  union_president_mob  VARCHAR(100) NULL,
  union_secretary      VARCHAR(255) NULL,
  union_secretary_mob  VARCHAR(100) NULL,
  created_by           INT NULL,
  created_date         DATE NULL,
  created_time         TIME NULL,
  modified_by          INT NULL,
  modified_date        DATE NULL,
  modified_time        TIME NULL,
  UNIQUE KEY uq_union_id (union_id),
  KEY ix_unit (unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_shakhamaster (
  unit_code             VARCHAR(10) NOT NULL,
  shakha_id             VARCHAR(30) NOT NULL,
  shakha_no             VARCHAR(100) NULL,
  shakha_name           VARCHAR(255) NULL,
  shakha_add1           VARCHAR(255) NULL,
  shakha_add2           VARCHAR(255) NULL,
  shakha_town           VARCHAR(255) NULL,
  shakha_pin            VARCHAR(50) NULL,
  shakha_union          VARCHAR(30) NULL,
  shakha_president      VARCHAR(255) NULL,
  shakha_president_mob  VARCHAR(100) NULL,
  shakha_secretary      VARCHAR(255) NULL,
  shakha_secretary_mob  VARCHAR(100) NULL,
  created_by            INT NULL,
  created_date          DATE NULL,
  created_time          TIME NULL,
  modified_by           INT NULL,
  modified_date         DATE NULL,
  modified_time         TIME NULL,
  UNIQUE KEY uq_shakha_id (shakha_id),
  KEY ix_unit (unit_code),
  KEY ix_union (shakha_union)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The older shakha register, still named by other-sales orders.
CREATE TABLE IF NOT EXISTS circ_shakha (
  unit_code      VARCHAR(10) NOT NULL,
  shk_code       VARCHAR(30) NOT NULL,
  shk_name       VARCHAR(255) NULL,
  shk_contact    VARCHAR(255) NULL,
  shk_location   VARCHAR(255) NULL,
  shk_phone      VARCHAR(100) NULL,
  shk_remarks    VARCHAR(500) NULL,
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  UNIQUE KEY uq_shk_code (shk_code),
  KEY ix_unit (unit_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Which register an other-sales order's well-wisher comes from (0 older shakha, 1 residence
-- association, 2 well-wisher) and its code: the registers refuse to delete a record still named.
ALTER TABLE circ_jx
  ADD COLUMN IF NOT EXISTS jx_wel_by    TINYINT NULL,
  ADD COLUMN IF NOT EXISTS jx_wel_code  VARCHAR(30) NOT NULL DEFAULT '',
  ADD INDEX IF NOT EXISTS ix_jx_wel (jx_wel_by, jx_wel_code);

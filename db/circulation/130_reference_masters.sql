-- Reference masters of a unit: amendment reasons, dropping points, thaluks, panchayaths.

-- Reasons an amendment or other-sales order can quote; codes from the one series AMDR_DOZ.
CREATE TABLE IF NOT EXISTS circ_amd_reason (
  unit_code        VARCHAR(10) NULL,
  reason_id        VARCHAR(20) NOT NULL,
  reason_name      VARCHAR(200) NOT NULL DEFAULT '',
  reason_pdt_code  VARCHAR(10) NULL,
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  modified_by      INT NULL,
  modified_date    DATE NULL,
  modified_time    TIME NULL,
  PRIMARY KEY (reason_id),
  KEY ix_unit_name (unit_code, reason_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The stops of a route, per unit and product; drop_priority orders a route's points
-- (whole numbers, or route.point values such as 3.00001 after a renumbering).
CREATE TABLE IF NOT EXISTS circ_droppingpoint (
  unit_code            VARCHAR(10) NOT NULL,
  drop_code            VARCHAR(20) NOT NULL,
  drop_name            VARCHAR(150) NOT NULL DEFAULT '',
  drop_mal_drop_point  VARCHAR(300) NULL,
  drop_vehicle         VARCHAR(20) NULL,
  drop_route           VARCHAR(20) NULL,
  drop_product_code    VARCHAR(10) NOT NULL DEFAULT '',
  drop_priority        DECIMAL(12,5) NOT NULL DEFAULT 0,
  created_by           INT NULL,
  created_date         DATE NULL,
  created_time         TIME NULL,
  modified_by          INT NULL,
  modified_date        DATE NULL,
  modified_time        TIME NULL,
  PRIMARY KEY (unit_code, drop_product_code, drop_code),
  KEY ix_route (unit_code, drop_product_code, drop_vehicle, drop_priority),
  KEY ix_code (drop_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Thaluks of a unit, each under a district; codes typed by the user.
CREATE TABLE IF NOT EXISTS thalukmaster (
  unit_code             VARCHAR(10) NOT NULL,
  Thaluk_code           VARCHAR(20) NOT NULL,
  Thaluk_name           VARCHAR(150) NOT NULL DEFAULT '',
  Thaluk_District_code  VARCHAR(20) NULL,
  created_by            INT NULL,
  created_date          DATE NULL,
  created_time          TIME NULL,
  modified_by           INT NULL,
  modified_date         DATE NULL,
  modified_time         TIME NULL,
  PRIMARY KEY (unit_code, Thaluk_code),
  KEY ix_district (Thaluk_District_code, Thaluk_name),
  KEY ix_code (Thaluk_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Panchayaths of a unit, each under a thaluk; codes typed by the user.
CREATE TABLE IF NOT EXISTS panchayathmaster (
  unit_code               VARCHAR(10) NOT NULL,
  Panchayath_code         VARCHAR(20) NOT NULL,
  Panchayath_name         VARCHAR(150) NOT NULL DEFAULT '',
  Panchayath_thaluk_code  VARCHAR(20) NULL,
  created_by              INT NULL,
  created_date            DATE NULL,
  created_time            TIME NULL,
  modified_by             INT NULL,
  modified_date           DATE NULL,
  modified_time           TIME NULL,
  PRIMARY KEY (unit_code, Panchayath_code),
  KEY ix_thaluk (Panchayath_thaluk_code, Panchayath_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

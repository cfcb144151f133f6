-- Reference lists that place an agent: copy types, survey types, districts, pause profiles,
-- routes, editions and the regions kept outside the program.

-- One list of copy types for all units and products. New rows take the defaults of the
-- columns that no window sets; those are kept in the database by the administrator.
CREATE TABLE IF NOT EXISTS copytypemaster (
  copy_code           VARCHAR(20) NOT NULL,
  copy_name           VARCHAR(100) NOT NULL DEFAULT '',
  copy_type           TINYINT NOT NULL DEFAULT 0,
  copy_scheme_code    VARCHAR(20) NOT NULL DEFAULT '',
  copy_other_sale     TINYINT NOT NULL DEFAULT 0,
  copy_show_in_amend  TINYINT NOT NULL DEFAULT 0,
  copy_allow_def      TINYINT NOT NULL DEFAULT 0,
  copy_disable        TINYINT NOT NULL DEFAULT 0,
  copy_priority       INT NOT NULL DEFAULT 999,
  created_by          INT NULL,
  created_date        DATE NULL,
  created_time        TIME NULL,
  modified_by         INT NULL,
  modified_date       DATE NULL,
  modified_time       TIME NULL,
  PRIMARY KEY (copy_code),
  KEY ix_copy_scheme (copy_scheme_code),
  KEY ix_copy_priority (copy_priority)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The copy types every year holds: the code is what the other subsystems refer to.
INSERT IGNORE INTO copytypemaster
  (copy_code, copy_name, copy_type, copy_other_sale, copy_show_in_amend, copy_allow_def, copy_disable, copy_priority)
VALUES
  ('CP00000001', 'SALE', 0, 0, 1, 1, 0, 1),
  ('CP00000002', 'SOLVANTI', 0, 0, 0, 0, 0, 2),
  ('CP00000003', 'BILLED FREE', 0, 0, 1, 1, 0, 3),
  ('CP00000005', 'FREE', 2, 0, 1, 1, 0, 5),
  ('CP00000021', 'SPONSOR', 0, 0, 1, 1, 0, 21),
  ('CP00000053', 'OTHER SALES 53', 0, 1, 0, 0, 0, 53),
  ('CP00000054', 'OTHER SALES 54', 0, 1, 0, 0, 0, 54),
  ('CP00000096', 'OTHER SALES 96', 0, 1, 0, 0, 0, 96),
  ('CP00000181', 'OTHER SALES 181', 0, 1, 0, 0, 0, 181),
  ('CP00000182', 'OTHER SALES 182', 0, 1, 0, 0, 0, 182),
  ('CP00000183', 'OTHER SALES 183', 0, 1, 0, 0, 0, 183),
  ('CP00000184', 'OTHER SALES 184', 0, 1, 0, 0, 0, 184),
  ('CP00000185', 'OTHER SALES 185', 0, 1, 0, 0, 0, 185);

CREATE TABLE IF NOT EXISTS surveytype (
  type_code         VARCHAR(20) NOT NULL,
  type_name         VARCHAR(100) NOT NULL DEFAULT '',
  type_active_flag  TINYINT NOT NULL DEFAULT 0,
  created_by        INT NULL,
  created_date      DATE NULL,
  created_time      TIME NULL,
  modified_by       INT NULL,
  modified_date     DATE NULL,
  modified_time     TIME NULL,
  PRIMARY KEY (type_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS districtmaster (
  District_code  VARCHAR(20) NOT NULL,
  District_name  VARCHAR(100) NOT NULL DEFAULT '',
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  modified_by    INT NULL,
  modified_date  DATE NULL,
  modified_time  TIME NULL,
  PRIMARY KEY (District_code),
  KEY ix_district_name (District_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS circ_pauseprofile (
  unit_code         VARCHAR(10) NOT NULL,
  profile_id        VARCHAR(20) NOT NULL,
  profile_name      VARCHAR(100) NOT NULL DEFAULT '',
  profile_pdt_code  VARCHAR(10) NOT NULL DEFAULT '',
  created_by        INT NULL,
  created_date      DATE NULL,
  created_time      TIME NULL,
  modified_by       INT NULL,
  modified_date     DATE NULL,
  modified_time     TIME NULL,
  PRIMARY KEY (profile_id),
  KEY ix_profile_unit (unit_code, profile_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Routes: one delivery run of a unit for one product.
CREATE TABLE IF NOT EXISTS circ_vehiclemaster (
  unit_code             VARCHAR(10) NOT NULL,
  vehicle_code          VARCHAR(20) NOT NULL,
  vehicle_name          VARCHAR(100) NOT NULL DEFAULT '',
  vehicle_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  vehicle_mal_name      VARCHAR(150) NOT NULL DEFAULT '',
  vehicle_no            VARCHAR(30) NOT NULL DEFAULT '',
  vehicle_start_time    VARCHAR(30) NOT NULL DEFAULT '',
  vehicle_type          VARCHAR(50) NOT NULL DEFAULT '',
  created_by            INT NULL,
  created_date          DATE NULL,
  created_time          TIME NULL,
  modified_by           INT NULL,
  modified_date         DATE NULL,
  modified_time         TIME NULL,
  PRIMARY KEY (unit_code, vehicle_code),
  KEY ix_vehicle_product (unit_code, vehicle_product_code, vehicle_name),
  KEY ix_vehicle_name (vehicle_product_code, vehicle_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sub-editions: codes typed by the user, unique in the whole table.
CREATE TABLE IF NOT EXISTS circ_edition (
  edition_code            VARCHAR(20) NOT NULL,
  edition_name            VARCHAR(100) NOT NULL DEFAULT '',
  edition_master_edition  VARCHAR(10) NOT NULL DEFAULT '',
  edition_product_code    VARCHAR(10) NOT NULL DEFAULT '',
  created_by              INT NULL,
  created_date            DATE NULL,
  created_time            TIME NULL,
  modified_by             INT NULL,
  modified_date           DATE NULL,
  modified_time           TIME NULL,
  PRIMARY KEY (edition_code),
  KEY ix_edition_unit_product (edition_master_edition, edition_product_code, edition_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Regions of the units, maintained outside the program.
CREATE TABLE IF NOT EXISTS circ_region (
  region_code  VARCHAR(20) NOT NULL,
  region_name  VARCHAR(100) NOT NULL DEFAULT '',
  unit_code    VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (region_code),
  KEY ix_region_unit (unit_code, region_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

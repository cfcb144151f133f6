-- Scheme collections recorded by field promoters in the field-staff program, which fills this
-- table; the circulation program only reads it. Tests and demo data fill it here.
CREATE TABLE IF NOT EXISTS circ_fs_collection (
  fs_row_id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  unit_code          VARCHAR(10) NOT NULL DEFAULT '',
  fs_rec_no          VARCHAR(30) NOT NULL DEFAULT '',
  fs_scheme          VARCHAR(100) NOT NULL DEFAULT '',
  fs_client          VARCHAR(100) NOT NULL DEFAULT '',
  fs_client_company  VARCHAR(150) NOT NULL DEFAULT '',
  fs_phone           VARCHAR(30) NOT NULL DEFAULT '',
  fs_amount          DECIMAL(14,2) NOT NULL DEFAULT 0,
  fs_pay_mode        INT NULL,
  fs_chq_date        DATE NULL,
  fs_chq_no          VARCHAR(30) NULL,
  fs_chq_bank        VARCHAR(100) NULL,
  fs_rec_nos         VARCHAR(250) NOT NULL DEFAULT '',
  fs_scheme_count    INT NOT NULL DEFAULT 0,
  fs_cancel_flag     INT NOT NULL DEFAULT 0,
  created_by         INT NULL,
  created_date       DATETIME NULL,
  KEY ix_fs_user_date (created_by, created_date),
  KEY ix_fs_unit_date (unit_code, created_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

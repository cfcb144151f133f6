-- The call-centre application's verification records of scheme enrolments. That application
-- keeps them; the program only reads them. Only the columns read here are laid out.
CREATE TABLE IF NOT EXISTS crm_master (
  token_no               VARCHAR(30) NOT NULL,
  crm_scheme_slno        VARCHAR(30) NOT NULL DEFAULT '',
  crm_scheme_code        VARCHAR(30) NOT NULL DEFAULT '',
  crm_init_entry_status  VARCHAR(20) NOT NULL DEFAULT '',
  crm_init_res_code      VARCHAR(20) NULL,
  crm_entry_status       VARCHAR(20) NULL,
  crm_res_code           VARCHAR(20) NULL,
  crm_level              INT NULL,
  PRIMARY KEY (token_no),
  KEY ix_scheme (crm_scheme_slno, crm_scheme_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS crm_trans (
  trans_id            INT NOT NULL AUTO_INCREMENT,
  trans_token_no      VARCHAR(30) NOT NULL,
  trans_level         INT NOT NULL DEFAULT 1,
  trans_entry_status  VARCHAR(20) NOT NULL DEFAULT '',
  unit_code           VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (trans_id),
  KEY ix_token (trans_token_no, trans_level)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS crm_response (
  res_code  VARCHAR(20) NOT NULL,
  res_desc  VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (res_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS crm_status (
  status_code  VARCHAR(20) NOT NULL,
  status_name  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (status_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

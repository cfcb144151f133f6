-- The call-centre application's call records on the entries it verifies, with the names of
-- their status and response codes. That application writes them; this copy serves tests and
-- demonstration data.
CREATE TABLE IF NOT EXISTS crm_master (
  crm_id                 INT NOT NULL AUTO_INCREMENT,
  crm_scheme_code        VARCHAR(30) NOT NULL DEFAULT '',
  crm_init_entry_status  VARCHAR(20) NOT NULL DEFAULT '',
  crm_entry_status       VARCHAR(20) NOT NULL DEFAULT '',
  crm_init_res_code      VARCHAR(20) NOT NULL DEFAULT '',
  crm_res_code           VARCHAR(20) NOT NULL DEFAULT '',
  crm_level              INT NULL,
  token_no               VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (crm_id),
  KEY ix_scheme (crm_scheme_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS crm_status (
  status_code  VARCHAR(20) NOT NULL,
  status_name  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (status_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS crm_response (
  res_code  VARCHAR(20) NOT NULL,
  res_desc  VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (res_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

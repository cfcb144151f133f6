-- Returns of unsold copies: the issue-date reading of the return entry takes an agent's returns
-- of one day; the document-date reading (bill runs, return list) is served by ix_period.
CREATE INDEX IF NOT EXISTS ix_entry_agent
  ON circ_return (unit_code, return_product_code, return_entry_date, return_agent_code);


-- Returns recorded by the field-staff application; this program only marks them as taken over.
CREATE TABLE IF NOT EXISTS circ_fs_return (
  unit_code             VARCHAR(10) NOT NULL,
  return_code           VARCHAR(30) NOT NULL,
  return_pdt_code       VARCHAR(10) NOT NULL,
  return_agent_slno     VARCHAR(20) NOT NULL DEFAULT '',
  return_agent_code     VARCHAR(20) NOT NULL DEFAULT '',
  return_copies         INT NOT NULL DEFAULT 0,
  return_copy_date      DATE NULL,
  return_masthead       INT NULL,
  return_sale_copies    INT NULL,
  return_margin         INT NULL,
  created_by            INT NULL,
  created_date          DATETIME NULL,
  return_cancel_flag    TINYINT NOT NULL DEFAULT 0,
  return_transfer_flag  TINYINT NOT NULL DEFAULT 0,
  return_transfer_no    VARCHAR(20) NULL,
  PRIMARY KEY (unit_code, return_pdt_code, return_code),
  KEY ix_pending (created_by, return_transfer_flag, return_cancel_flag, created_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

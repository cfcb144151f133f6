-- Tables copied with the generic table transfer: a second copy of one source into a table that
-- has no key to pass over the rows it holds already is refused.
CREATE TABLE IF NOT EXISTS circ_table_transfer (
  source_schema  VARCHAR(64) NOT NULL,
  source_table   VARCHAR(64) NOT NULL,
  unit_code      VARCHAR(10) NOT NULL DEFAULT '',
  target_schema  VARCHAR(64) NOT NULL,
  target_table   VARCHAR(64) NOT NULL,
  rows_copied    INT NOT NULL DEFAULT 0,
  created_by     INT NULL,
  created_date   DATE NULL,
  created_time   TIME NULL,
  PRIMARY KEY (source_schema, source_table, unit_code, target_schema, target_table)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Banks, maintained outside the program; read for agents, cheques and receipts.
CREATE TABLE IF NOT EXISTS bankmaster (
  bank_code      VARCHAR(20) NOT NULL,
  bank_name      VARCHAR(150) NOT NULL DEFAULT '',
  bank_location  VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (bank_code),
  KEY ix_bank_name (bank_name, bank_location)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

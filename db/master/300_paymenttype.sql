-- Payment modes, kept outside the program. A receipt stores the position of its mode in this
-- list ordered by payment_code, so every reader takes this one copy.
CREATE TABLE IF NOT EXISTS paymenttype (
  payment_code  VARCHAR(10) NOT NULL,
  payment_name  VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (payment_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

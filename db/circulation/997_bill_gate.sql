-- Where the writers of a period's bill lines and the postings from them meet: a bill run and
-- Delete Bill count their write on each product's row first in their transaction; a posting reads
-- the counts before it reads the lines and again under a shared lock first in its transaction, so
-- that it never writes what it read of a bill that another workstation replaced meanwhile.
CREATE TABLE IF NOT EXISTS bill_gate (
  unit_code     VARCHAR(10) NOT NULL,
  product_code  VARCHAR(10) NOT NULL,
  writes        BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, product_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

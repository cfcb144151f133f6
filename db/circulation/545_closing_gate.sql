-- Where saves and closings of one unit, product and entry type meet: a save that checks the type's
-- last closed day reads the row under a shared lock, a closing updates it. A closing so waits only
-- for the saves already under way, and a save that comes after it waits for it and then sees it,
-- however many saves follow one another (a lock on a row, unlike the saves' locks on the gaps of
-- circ_finalize, makes the saves behind a waiting closing queue after it). last_date: the
-- greatest day closed since the row was made.
CREATE TABLE IF NOT EXISTS closing_gate (
  unit_code     VARCHAR(10) NOT NULL,
  product_code  VARCHAR(10) NOT NULL,
  entry_type    VARCHAR(10) NOT NULL,
  last_date     DATE NULL,
  PRIMARY KEY (unit_code, product_code, entry_type)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The kinds closed before the table was made have their rows from the start.
INSERT IGNORE INTO closing_gate (unit_code, product_code, entry_type, last_date)
SELECT unit_code, product_code, entry_type, MAX(entry_date) FROM circ_finalize
GROUP BY unit_code, product_code, entry_type;

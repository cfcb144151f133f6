-- Copy spans: for every copy line, the runs of days [from_day, to_day) over which the line's copies
-- stay those of one amendment row (the greatest code dated on or before each day of the run).
-- Kept by the posting of copy changes in the same transaction as the amendment row, so readings
-- of a day or a range find each line's copies through an index instead of the year's history.
-- Two sets: all_rows = 1 counts every row, all_rows = 0 only rows with use flag 0.
-- The last span of a line is open: to_day '9999-12-31'. A span that ends is cut at every first of
-- a month inside it, so the spans in force on a day are the pieces starting from its month's first
-- day on, and the open spans that started before: two short index ranges, whatever the day.

CREATE TABLE IF NOT EXISTS copy_span (
  unit_code        VARCHAR(10) NOT NULL,
  product_code     VARCHAR(10) NOT NULL,
  all_rows         TINYINT NOT NULL,
  agent_code       VARCHAR(20) NOT NULL,
  copy_type        VARCHAR(10) NOT NULL,
  sub_code         VARCHAR(30) NOT NULL DEFAULT '',
  scheme_code      VARCHAR(30) NOT NULL DEFAULT '',
  from_day         DATE NOT NULL,
  to_day           DATE NOT NULL,
  agent_serialno   VARCHAR(20) NOT NULL DEFAULT '',
  amendment_code   VARCHAR(20) NOT NULL,
  copies           INT NOT NULL,
  PRIMARY KEY (unit_code, product_code, all_rows, agent_code, copy_type, sub_code, scheme_code, from_day),
  -- The spans in force on a day or over a range: the open ones by their first day, the pieces by
  -- their first day, each with every column a reading needs.
  KEY ix_to (unit_code, product_code, all_rows, to_day, from_day, copies, agent_serialno, amendment_code),
  KEY ix_from (unit_code, product_code, all_rows, from_day, to_day, copies, agent_serialno, amendment_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

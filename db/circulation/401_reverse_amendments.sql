-- Reverse amendments of scheme combinations, loaded from outside the program; the promoter
-- amendment list shows the live ones (flag 0) of a day.
CREATE TABLE IF NOT EXISTS rev_amendment (
  unit_code                  VARCHAR(10) NOT NULL,
  amendment_code             VARCHAR(30) NOT NULL,
  amendment_product_code     VARCHAR(10) NOT NULL,
  amendment_date             DATE NULL,
  amendment_agent_code       VARCHAR(20) NOT NULL DEFAULT '',
  amendment_agent_serialno   VARCHAR(20) NOT NULL DEFAULT '',
  amendment_scheme_code      VARCHAR(30) NOT NULL DEFAULT '',
  amendment_previous_copies  INT NOT NULL DEFAULT 0,
  amendment_plus             INT NOT NULL DEFAULT 0,
  amendment_minus            INT NOT NULL DEFAULT 0,
  amendment_total            INT NOT NULL DEFAULT 0,
  amendment_flag             TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (unit_code, amendment_product_code, amendment_code),
  KEY ix_day (unit_code, amendment_product_code, amendment_date, amendment_flag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

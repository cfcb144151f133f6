-- Scheme combinations, kept outside the program (no window writes them): the amendment list's
-- scheme lookup reads them per product.
CREATE TABLE IF NOT EXISTS schemecombination (
  comb_code          VARCHAR(20) NOT NULL,
  comb_combination   VARCHAR(200) NOT NULL DEFAULT '',
  comb_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  comb_scheme_code   VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (comb_code),
  KEY ix_product_scheme (comb_product_code, comb_scheme_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

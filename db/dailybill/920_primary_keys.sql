-- Every table has a primary key: a cluster's nodes find a replicated row by it (without one each
-- node scans the table for every row changed), and certification tells saves apart by it.
-- A table without one gets a running number as its key, INVISIBLE: SELECT * and INSERT without
-- a column list see the table's own columns only, as before.
ALTER TABLE qrx_zav_bill ADD COLUMN IF NOT EXISTS row_id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY;

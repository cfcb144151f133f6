-- The T R product summary counts each promoter's distinct leaves and sums the money of a year's
-- receipt lines. Led by the promoter and holding every column it reads, the index gives a
-- stretch of promoters their lines in the order they are grouped in: no sort of the year's
-- lines, and a fifth of the pages of the lines' rows to read (which a large unit's year does
-- not keep in the buffer pool).
ALTER TABLE circ_receipt
  ADD INDEX IF NOT EXISTS ix_promoter_day_leaf
    (rec_promoter_code, rec_date, rec_product_code, rec_cancel_flag, rec_use_flag, rec_tmp_rec_no, rec_total);

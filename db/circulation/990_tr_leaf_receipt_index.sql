-- The T R reports find the documents written on a leaf: the book status sums a year's receipt
-- lines by the leaf they were written on and the search looks one leaf up. Led by the leaf and
-- holding what they read, the index serves both without reading the lines' rows.
ALTER TABLE circ_receipt
  ADD INDEX IF NOT EXISTS ix_leaf_day_money (rec_tmp_rec_no, rec_date, rec_cancel_flag, rec_use_flag, rec_pay_type, rec_total);

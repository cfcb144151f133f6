-- The T R book status counts each book's used and cancelled leaves and finds the used leaf a
-- document was written on: with the flags (and the book) in the index the server reads the index
-- alone, not a table row per leaf.
ALTER TABLE acc_tmp_rec_trans ADD INDEX IF NOT EXISTS ix_book_flags (temp_rec_no, rec_util_flag, rec_cancel_flag);
ALTER TABLE acc_tmp_rec_trans ADD INDEX IF NOT EXISTS ix_leaf_used (rec_no, rec_util_flag, rec_cancel_flag, temp_rec_no);

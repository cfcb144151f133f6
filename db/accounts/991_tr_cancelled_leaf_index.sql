-- The T R summaries count the leaves cancelled within a period: led by the cancel flag and the
-- day (the key's unit, book and leaf come with it), the index gives the server those few leaves
-- alone instead of every leaf of every issued book.
ALTER TABLE acc_tmp_rec_trans ADD INDEX IF NOT EXISTS ix_cancelled_day (rec_cancel_flag, rec_status_date);

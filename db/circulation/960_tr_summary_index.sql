-- The T R daily summary counts and sums each promoter's receipts of each day: in this index's
-- order the server groups them as it reads, with no temporary table of every promoter's days.
ALTER TABLE circ_receiptmaster
  ADD INDEX IF NOT EXISTS ix_promoter_day (rec_promoter_code, rec_date, rec_cancel_flag, rec_use_flag, rec_total);

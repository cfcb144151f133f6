-- The event an account head belongs to (kept outside this program, empty on heads of no event):
-- the income reports count the cheque bounces of scheme and event heads alike.
ALTER TABLE acc_accountheads
  ADD COLUMN IF NOT EXISTS ac_event_no VARCHAR(30) NOT NULL DEFAULT '' AFTER ac_sub_no;

-- A receipt made from a post-dated cheque carries the cheque's number: the cheque reports find
-- the receipt a cheque became by it.
ALTER TABLE circ_receipt ADD INDEX IF NOT EXISTS ix_unit_pdc (unit_code, rec_pdc_no);

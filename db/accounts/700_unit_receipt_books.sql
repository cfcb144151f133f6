-- The T R books issued to units, before any is handed to a promoter. Filled from outside the
-- system; the T R reports only read it.
CREATE TABLE IF NOT EXISTS acc_unit_tmp_rec (
  tmp_serialno     VARCHAR(30) NOT NULL,
  tmp_date         DATE NULL,
  tmp_unit_code    VARCHAR(10) NOT NULL DEFAULT '',
  tmp_cancel_flag  SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (tmp_serialno),
  KEY ix_unit_date (tmp_unit_code, tmp_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The reports find a leaf by its number alone and a book's leaves by the book number.
ALTER TABLE acc_tmp_rec_trans ADD INDEX IF NOT EXISTS ix_rec_no (rec_no);
ALTER TABLE acc_tmp_rec_trans ADD INDEX IF NOT EXISTS ix_book (temp_rec_no);

-- Temporary receipt books of field promoters and their leaves. A leaf is marked used by the
-- receipt written on it and freed when that receipt is cancelled; everything else is kept outside.
CREATE TABLE IF NOT EXISTS acc_tmp_rec (
  unit_code         VARCHAR(10) NOT NULL DEFAULT '',
  tmp_book_no       VARCHAR(30) NOT NULL,
  tmp_start_no      VARCHAR(30) NOT NULL DEFAULT '',
  tmp_end_no        VARCHAR(30) NOT NULL DEFAULT '',
  promoter_code     VARCHAR(20) NOT NULL DEFAULT '',
  tmp_product_code  VARCHAR(10) NOT NULL DEFAULT '',
  temp_date         DATE NULL,
  tmp_return_flag   TINYINT NOT NULL DEFAULT 0,
  tmp_return_date   DATETIME NULL,
  rec_util_date     DATETIME NULL,
  rec_cancel_flag   TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (tmp_book_no),
  KEY ix_promoter (promoter_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS acc_tmp_rec_trans (
  unit_code        VARCHAR(10) NOT NULL,
  temp_rec_no      VARCHAR(30) NOT NULL,
  rec_no           VARCHAR(30) NOT NULL,
  rec_util_flag    TINYINT NOT NULL DEFAULT 0,
  rec_cancel_flag  TINYINT NOT NULL DEFAULT 0,
  rec_status_date  DATE NULL,
  PRIMARY KEY (unit_code, temp_rec_no, rec_no),
  KEY ix_leaf (unit_code, rec_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Free copy entries in full: the serial is a code of the unit's "FR_" series (unique over all
-- units), with the register number, remarks, end flag and the audit stamps.
ALTER TABLE circ_freedet
  MODIFY COLUMN free_slno VARCHAR(30) NOT NULL,
  ADD COLUMN IF NOT EXISTS free_end_flag   TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS free_reg_no     VARCHAR(50) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS free_remarks    VARCHAR(500) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS created_by      INT NULL,
  ADD COLUMN IF NOT EXISTS created_date    DATE NULL,
  ADD COLUMN IF NOT EXISTS created_time    TIME NULL,
  ADD COLUMN IF NOT EXISTS modified_by     INT NULL,
  ADD COLUMN IF NOT EXISTS modified_date   DATE NULL,
  ADD COLUMN IF NOT EXISTS modified_time   TIME NULL,
  ADD KEY IF NOT EXISTS ix_free_unit_product (unit_code, free_pdt_code, free_sub_code);

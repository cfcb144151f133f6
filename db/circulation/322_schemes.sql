-- Subscription schemes: the offers, their products, their receipt heads and the enrolments of
-- subscribers under them. The earlier create-if-missing files made these tables with the columns
-- their readers needed; here they get the rest.

ALTER TABLE circ_schememaster
  ADD COLUMN IF NOT EXISTS unit_code      VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_pdt_code   VARCHAR(10) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_years      INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_months     INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_days       INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_amt        DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_bill_type  TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_disabled   TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_jx         TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_tmp_name   VARCHAR(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS created_by     INT NULL,
  ADD COLUMN IF NOT EXISTS created_date   DATE NULL,
  ADD COLUMN IF NOT EXISTS created_time   TIME NULL,
  ADD COLUMN IF NOT EXISTS modified_by    INT NULL,
  ADD COLUMN IF NOT EXISTS modified_date  DATE NULL,
  ADD COLUMN IF NOT EXISTS modified_time  TIME NULL,
  ADD KEY IF NOT EXISTS ix_sch_product (sch_pdt_code, sch_disabled),
  -- Names are unique over all units and products: two workstations cannot both create one.
  ADD UNIQUE KEY IF NOT EXISTS ux_sch_name (sch_name);

-- The products of a scheme, one row each.
CREATE TABLE IF NOT EXISTS circ_schemedetails (
  unit_code      VARCHAR(10) NOT NULL DEFAULT '',
  sdet_sch_code  VARCHAR(30) NOT NULL,
  sdet_pdt_code  VARCHAR(10) NOT NULL,
  KEY ix_sdet_scheme (sdet_sch_code, sdet_pdt_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Receipt heads of general receipts; one per scheme.
CREATE TABLE IF NOT EXISTS circ_scheme (
  unit_code        VARCHAR(10) NOT NULL DEFAULT '',
  scheme_code      VARCHAR(30) NOT NULL,
  scheme_name      VARCHAR(100) NOT NULL DEFAULT '',
  scheme_ref_code  VARCHAR(10) NOT NULL DEFAULT '',
  scheme_sch_code  VARCHAR(30) NOT NULL DEFAULT '',
  scheme_status    TINYINT NOT NULL DEFAULT 0,
  created_by       INT NULL,
  created_date     DATE NULL,
  created_time     TIME NULL,
  PRIMARY KEY (scheme_code),
  KEY ix_scheme_sch (scheme_sch_code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Enrolments. The serial is a code of the unit's series, unique within the unit. Rows loaded
-- without a serial (older feeds) keep a row number of their own as key; a serial given is unique.
ALTER TABLE circ_schemedet
  MODIFY COLUMN sch_slno VARCHAR(30) NOT NULL DEFAULT '';
ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_row_id INT NOT NULL AUTO_INCREMENT UNIQUE KEY;
ALTER TABLE circ_schemedet
  DROP PRIMARY KEY,
  ADD PRIMARY KEY (sch_row_id);
ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_serial_key VARCHAR(30) AS (NULLIF(sch_slno, '')) PERSISTENT,
  ADD UNIQUE KEY IF NOT EXISTS ux_sch_serial (unit_code, sch_serial_key),
  ADD KEY IF NOT EXISTS ix_sch_slno (sch_slno);
ALTER TABLE circ_schemedet
  ADD COLUMN IF NOT EXISTS sch_can_flag        INT NOT NULL DEFAULT -1,
  ADD COLUMN IF NOT EXISTS sch_can_code        VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_can_name        VARCHAR(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_can_date        DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_reg_no          VARCHAR(50) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_shakha          TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_slip            TINYINT NULL,
  ADD COLUMN IF NOT EXISTS sch_renewal         VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_renewed_by      VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_renewed_date    DATE NULL,
  ADD COLUMN IF NOT EXISTS sch_old_scheme      VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_inc_amt         DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_inc_paid        DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_paid_amt        DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_chq_paid_amt    DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_pay_remarks     VARCHAR(250) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_remarks         VARCHAR(250) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_dept            VARCHAR(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS sch_copies          INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sch_net_amt         DECIMAL(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS created_by          INT NULL,
  ADD COLUMN IF NOT EXISTS created_date        DATE NULL,
  ADD COLUMN IF NOT EXISTS created_time        TIME NULL,
  ADD COLUMN IF NOT EXISTS modified_by         INT NULL,
  ADD COLUMN IF NOT EXISTS modified_date       DATE NULL,
  ADD COLUMN IF NOT EXISTS modified_time       TIME NULL,
  ADD KEY IF NOT EXISTS ix_sch_scheme (unit_code, sch_code),
  ADD KEY IF NOT EXISTS ix_sch_dates (unit_code, sch_to_date);

-- Staged rows of one enrolment, found by its serial (pause, change, repost).
ALTER TABLE temp_amendment
  ADD KEY IF NOT EXISTS ix_scheme (unit_code, amendment_scheme_code, amendment_product_code);
-- The amendment rows of one enrolment (change of scheme, repost, status).
ALTER TABLE amendment
  ADD KEY IF NOT EXISTS ix_scheme (unit_code, amendment_scheme_code, amendment_date);

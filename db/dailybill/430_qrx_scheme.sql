-- The daily-bill system's copy of the scheme enrolments; the enrolment window writes only the
-- renewal columns. The table belongs to that system; this copy serves tests and demonstration data.
CREATE TABLE IF NOT EXISTS qrx_scheme (
  unit_code         VARCHAR(10) NOT NULL,
  sch_slno          VARCHAR(30) NOT NULL,
  sch_renew_code    VARCHAR(30) NULL,
  sch_renewed_by    VARCHAR(20) NULL,
  sch_renewed_date  DATE NULL,
  PRIMARY KEY (unit_code, sch_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Tables another application fills in the accounts schemas; this system only reads them.

-- Dishonoured cheques of general receipts, one row per cheque; a receipt taken again against
-- one carries its code in grec_against_dis_code.
CREATE TABLE IF NOT EXISTS acc_dischq (
  dis_code         VARCHAR(30) NOT NULL,
  unit_code        VARCHAR(10) NOT NULL,
  comp_code        VARCHAR(5) NOT NULL DEFAULT 'ZQ',
  dis_entry_date   DATE NULL,
  dis_ac_head      VARCHAR(15) NOT NULL DEFAULT '',
  dis_chq_no       VARCHAR(30) NOT NULL DEFAULT '',
  dis_party_name   VARCHAR(150) NOT NULL DEFAULT '',
  dis_party_add1   VARCHAR(150) NULL,
  dis_party_add2   VARCHAR(150) NULL,
  dis_chq_amt      DECIMAL(14,2) NOT NULL DEFAULT 0,
  dis_bank_chg     DECIMAL(14,2) NOT NULL DEFAULT 0,
  dis_total        DECIMAL(14,2) NOT NULL DEFAULT 0,
  dis_narration    VARCHAR(255) NULL,
  dis_scheme_slno  VARCHAR(30) NOT NULL DEFAULT '',
  dis_scheme_code  VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (unit_code, comp_code, dis_code),
  KEY ix_unit_entry (unit_code, dis_entry_date),
  KEY ix_scheme_slno (dis_scheme_slno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE acc_genreceipt ADD KEY IF NOT EXISTS ix_against_dis (unit_code, grec_against_dis_code);

-- Post-dated general receipts, the columns of acc_genreceipt that the other application keeps.
CREATE TABLE IF NOT EXISTS acc_pd_genreceipt (
  unit_code            VARCHAR(10) NOT NULL,
  comp_code            VARCHAR(5) NOT NULL,
  grec_no              VARCHAR(30) NOT NULL,
  grec_date            DATE NULL,
  grec_party_name      VARCHAR(150) NOT NULL DEFAULT '',
  grec_party_add1      VARCHAR(150) NOT NULL DEFAULT '',
  grec_party_add2      VARCHAR(150) NOT NULL DEFAULT '',
  grec_party_add3      VARCHAR(150) NOT NULL DEFAULT '',
  grec_acc_code        VARCHAR(15) NOT NULL DEFAULT '',
  grec_scheme_code     VARCHAR(30) NOT NULL DEFAULT '',
  grec_sch_code        VARCHAR(30) NOT NULL DEFAULT '',
  grec_schemedet_code  VARCHAR(30) NOT NULL DEFAULT '',
  grec_sub_code        VARCHAR(30) NOT NULL DEFAULT '',
  grec_pdt_code        VARCHAR(10) NOT NULL DEFAULT '',
  grec_amount          DECIMAL(14,2) NOT NULL DEFAULT 0,
  grec_pay_type        SMALLINT NOT NULL DEFAULT 0,
  grec_chq_type        SMALLINT NOT NULL DEFAULT -1,
  grec_chqddno         VARCHAR(30) NULL,
  grec_chqdddate       DATE NULL,
  grec_bank_code       VARCHAR(20) NOT NULL DEFAULT '',
  grec_remarks         VARCHAR(255) NULL,
  grec_cancel_flag     TINYINT NOT NULL DEFAULT 0,
  grec_print_flag      TINYINT NOT NULL DEFAULT 0,
  grec_transfer_flag   TINYINT NOT NULL DEFAULT 0,
  created_by           INT NULL,
  created_date         DATE NULL,
  created_time         TIME NULL,
  modified_by          INT NULL,
  modified_date        DATE NULL,
  modified_time        TIME NULL,
  PRIMARY KEY (unit_code, comp_code, grec_no),
  KEY ix_unit_date (unit_code, grec_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

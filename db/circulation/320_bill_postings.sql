-- The outstanding sums are kept as the bill lines give them (thousandths); the short amount
-- stays whole.
ALTER TABLE circ_outstanding
  MODIFY os_op_bal      DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_prev_bill   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_curr_bill   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_receipt     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ret_amt     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sale_amt    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_total_os    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_closing_bal DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sec_contr   DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_sec_bal     DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_oth_credit  DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_debit       DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_credit      DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ub_debit    DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY os_ub_credit   DECIMAL(14,3) NOT NULL DEFAULT 0;

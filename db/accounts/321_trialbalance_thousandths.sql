-- Day sums of the bill postings are written unrounded, like the bill lines they come from.
ALTER TABLE acc_trialbalance
  MODIFY tb_debit_amt  DECIMAL(14,3) NOT NULL DEFAULT 0,
  MODIFY tb_credit_amt DECIMAL(14,3) NOT NULL DEFAULT 0;

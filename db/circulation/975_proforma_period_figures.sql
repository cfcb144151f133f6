-- The proforma outstanding readings of a week or a month read a period's rows with their figures:
-- rows are kept by agent, so through an index of the periods alone each row costs a read of its
-- own page, every page of a large unit's table for one week. With the figures in the index the
-- period's rows lie together. It starts with the columns of ix_period, which it replaces.
ALTER TABLE circ_proforma_outstanding
  DROP INDEX IF EXISTS ix_period,
  ADD INDEX IF NOT EXISTS ix_period_figures (unit_code, product_code, os_from_date, os_to_date, os_agent_code,
    os_op_bal, os_prev_sale_copies, os_prev_bill, os_prev_short_amt, os_sale_copy, os_sale_amt, os_ret_copy,
    os_ret_amt, os_receipt, os_short_amt, os_collectable, os_closing_bal);

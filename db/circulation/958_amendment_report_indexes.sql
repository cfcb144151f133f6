-- The multi-day amendment report reads the counted rows of a range of days: this index holds
-- every column they need, so a quarter's rows are read from it alone instead of looking up
-- each row or passing the unit's year.
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_day_changes (unit_code, amendment_product_code, amendment_date, amendment_auto_flag,
                                          amendment_copy_type, amendment_use_flag, amendment_agent_code,
                                          amendment_agent_serialno, amendment_plus, amendment_minus, amendment_reason);

-- The multi-day amendment report reads the counted rows of a range of days and each copy line's
-- latest rows before it. The first index holds every column the day rows need, so a month's
-- rows are read from it alone instead of passing the unit's year; the second keeps the copy
-- lines' order of ix_line_auto with the plus and minus beside, so the latest plus or minus row
-- of each line is found from the index too.
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_day_changes (unit_code, amendment_product_code, amendment_date, amendment_auto_flag,
                                          amendment_copy_type, amendment_use_flag, amendment_agent_code,
                                          amendment_agent_serialno, amendment_plus, amendment_minus, amendment_reason);
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_line_latest (unit_code, amendment_product_code, amendment_agent_code, amendment_copy_type,
                                          amendment_sub_code, amendment_scheme_code, amendment_auto_flag, amendment_date,
                                          amendment_use_flag, amendment_total, amendment_agent_serialno, amendment_plus,
                                          amendment_minus);

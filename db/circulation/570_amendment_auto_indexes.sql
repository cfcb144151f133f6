-- The multi-day print orders leave automatic amendments out on some lines: the first index finds
-- the lines that hold automatic rows without reading the unit's history, the second reads the
-- other rows of those lines (their codes, dates and copies) from the index alone.
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_auto (unit_code, amendment_product_code, amendment_auto_flag, amendment_date,
                                   amendment_use_flag, amendment_agent_code, amendment_copy_type, amendment_sub_code,
                                   amendment_scheme_code);
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_line_auto (unit_code, amendment_product_code, amendment_agent_code, amendment_copy_type,
                                        amendment_sub_code, amendment_scheme_code, amendment_auto_flag, amendment_date,
                                        amendment_use_flag, amendment_total, amendment_agent_serialno);

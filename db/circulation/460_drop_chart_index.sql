-- The drop charts sum the minus copies of a unit's amendments by day over up to 257 days:
-- this index answers them without reading the rows.
ALTER TABLE amendment
  ADD INDEX IF NOT EXISTS ix_drops (unit_code, amendment_product_code, amendment_date, amendment_minus,
                                    amendment_copy_type, amendment_auto_flag, amendment_agent_code);

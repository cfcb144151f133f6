-- Other-sales lists find an order's call records by its code alone.
ALTER TABLE crm_master ADD KEY IF NOT EXISTS ix_scheme_code (crm_scheme_code);

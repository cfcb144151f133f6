-- Names that the master windows refuse twice are unique keys as well: two workstations saving
-- the same name at the same moment cannot both store it, whatever program writes the rows.
ALTER TABLE circ_amd_reason ADD UNIQUE KEY IF NOT EXISTS uq_reason_name (unit_code, reason_name);
ALTER TABLE copytypemaster ADD UNIQUE KEY IF NOT EXISTS uq_copy_name (copy_name);
ALTER TABLE productmaster ADD UNIQUE KEY IF NOT EXISTS uq_product_name (product_name);

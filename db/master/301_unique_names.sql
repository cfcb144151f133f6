-- A user group's name is unique in its unit, as the user-group window refuses it twice.
ALTER TABLE usergroups ADD UNIQUE KEY IF NOT EXISTS uq_group_name (unit_code, user_group_name);

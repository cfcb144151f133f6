-- The home-delivery and billable free copies are sales: the surveys, the tally slip and the
-- copy trees count them with the agent's own sale. Year schemas made before this kept them in
-- the schemes and free groups.
UPDATE copytypemaster SET copy_type = 0 WHERE copy_code IN ('CP00000002', 'CP00000003') AND copy_type <> 0;

-- The amendment test of scheme enrolments finds an enrolment's copy line by its serial and
-- subscriber in any unit, and the subscriber's latest amendment under its agent.
ALTER TABLE circ_ag_copy
  ADD KEY IF NOT EXISTS ix_scheme_line (agent_scheme_code, agent_sub_code, agent_code);
ALTER TABLE amendment
  ADD KEY IF NOT EXISTS ix_sub_agent (unit_code, amendment_product_code, amendment_sub_code, amendment_agent_code);

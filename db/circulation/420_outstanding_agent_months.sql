-- One agent's outstanding month by month, over every unit: found by agent and period start.
CREATE INDEX IF NOT EXISTS ix_agent_from ON circ_outstanding (os_agent_code, os_from_date);

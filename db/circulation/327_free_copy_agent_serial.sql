-- Free-copy entries carry the agent serial of their copy line.
ALTER TABLE circ_freedet
  ADD COLUMN IF NOT EXISTS free_agent_serialno VARCHAR(20) NOT NULL DEFAULT '';

-- The copies an evening-paper scheme entry carries; one unless a scheme says otherwise.
ALTER TABLE circ_schememaster
  ADD COLUMN IF NOT EXISTS scheme_copies INT NOT NULL DEFAULT 1;

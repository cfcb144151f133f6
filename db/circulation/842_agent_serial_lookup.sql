-- Reports that join agents by their serial alone, whatever unit their rows carry (the older
-- post-dated cheque report, the journal statement's agent lines).
ALTER TABLE circ_agmaster ADD KEY IF NOT EXISTS ix_agent_slno (agent_slno);
ALTER TABLE circ_agdetails ADD KEY IF NOT EXISTS ix_agent_serial_product (agent_serialno, agent_product_code);

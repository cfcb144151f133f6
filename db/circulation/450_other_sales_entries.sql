-- Other-sales orders in full: who took and canvassed them, their dates and copies, the call
-- centre's decision and comments, the circulation comment and the start of their copies.
-- An order code is unique over all units: every update names it with the unit.
ALTER TABLE circ_jx
  ADD COLUMN IF NOT EXISTS jx_slno              VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_reg_no            VARCHAR(50) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_can_by            INT NOT NULL DEFAULT -1,
  ADD COLUMN IF NOT EXISTS jx_service_by        INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_can_code          VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_can_name          VARCHAR(150) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_can_date          DATE NULL,
  ADD COLUMN IF NOT EXISTS jx_service_code      VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_service_name      VARCHAR(150) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_end_flag          TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_end_date          DATE NULL,
  ADD COLUMN IF NOT EXISTS jx_remarks           VARCHAR(500) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_type              INT NOT NULL DEFAULT 100,
  ADD COLUMN IF NOT EXISTS jx_cancel_flag       TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS jx_reason            VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_crm_by            VARCHAR(20) NOT NULL DEFAULT '0',
  ADD COLUMN IF NOT EXISTS jx_crm_date          DATETIME NULL,
  ADD COLUMN IF NOT EXISTS jx_comment           VARCHAR(500) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_crc_by            VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_crc_date          DATE NULL,
  ADD COLUMN IF NOT EXISTS jx_circ_comment      VARCHAR(500) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_cc_by             VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS jx_cc_date           DATE NULL,
  ADD COLUMN IF NOT EXISTS jx_start_by          VARCHAR(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS created_by           INT NULL,
  ADD COLUMN IF NOT EXISTS created_date         DATE NULL,
  ADD COLUMN IF NOT EXISTS created_time         TIME NULL,
  ADD COLUMN IF NOT EXISTS modified_by          INT NULL,
  ADD COLUMN IF NOT EXISTS modified_date        DATE NULL,
  ADD COLUMN IF NOT EXISTS modified_time        TIME NULL,
  ADD UNIQUE KEY IF NOT EXISTS uq_jx_code (jx_code),
  ADD KEY IF NOT EXISTS ix_jx_crm (unit_code, jx_pdt_code, jx_crm_flag, jx_start_flag);

-- A default agent (1) stands for the unit itself: no other-sales order may be saved on him.
ALTER TABLE circ_agdetails
  ADD COLUMN IF NOT EXISTS agent_default TINYINT NOT NULL DEFAULT 0;

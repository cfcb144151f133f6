-- Staged changes of copies that become amendments later (scheduled changes, paused profiles).
CREATE TABLE IF NOT EXISTS temp_amendment (
  unit_code                  VARCHAR(10) NOT NULL,
  amendment_code             VARCHAR(30) NOT NULL DEFAULT '',
  amendment_product_code     VARCHAR(10) NOT NULL DEFAULT '',
  amendment_agent_code       VARCHAR(20) NOT NULL DEFAULT '',
  amendment_copy_type        VARCHAR(20) NOT NULL DEFAULT '',
  amendment_date             DATE NULL,
  amendment_previous_copies  INT NOT NULL DEFAULT 0,
  amendment_plus             INT NOT NULL DEFAULT 0,
  amendment_minus            INT NOT NULL DEFAULT 0,
  amendment_total            INT NOT NULL DEFAULT 0,
  amendment_agent_serialno   VARCHAR(20) NOT NULL DEFAULT '',
  amendment_use_flag         TINYINT NOT NULL DEFAULT 0,
  amendment_sub_code         VARCHAR(30) NOT NULL DEFAULT '',
  amendment_profile_code     VARCHAR(20) NOT NULL DEFAULT '',
  amendment_scheme_code      VARCHAR(30) NOT NULL DEFAULT '',
  amendment_transfer_flag    TINYINT NOT NULL DEFAULT 0,
  created_by                 INT NULL,
  created_date               DATE NULL,
  created_time               TIME NULL,
  KEY ix_waiting (unit_code, amendment_product_code, amendment_transfer_flag, amendment_date),
  KEY ix_profile (unit_code, amendment_profile_code, amendment_transfer_flag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Subscribers: readers who take copies through an agent.
CREATE TABLE IF NOT EXISTS circ_subscribermaster (
  unit_code           VARCHAR(10) NOT NULL,
  sub_code            VARCHAR(30) NOT NULL,
  sub_name            VARCHAR(150) NOT NULL DEFAULT '',
  sub_pdt_code        VARCHAR(10) NOT NULL DEFAULT '',
  sub_add1            VARCHAR(150) NOT NULL DEFAULT '',
  sub_add2            VARCHAR(150) NOT NULL DEFAULT '',
  sub_add3            VARCHAR(150) NOT NULL DEFAULT '',
  sub_phone           VARCHAR(50) NOT NULL DEFAULT '',
  sub_email           VARCHAR(100) NOT NULL DEFAULT '',
  sub_agent_code      VARCHAR(20) NOT NULL DEFAULT '',
  sub_agent_serialno  VARCHAR(20) NOT NULL DEFAULT '',
  sub_current_copy    INT NOT NULL DEFAULT 0,
  created_by          INT NULL,
  created_date        DATE NULL,
  created_time        TIME NULL,
  modified_by         INT NULL,
  modified_date       DATE NULL,
  modified_time       TIME NULL,
  PRIMARY KEY (unit_code, sub_code),
  KEY ix_code (sub_code),
  KEY ix_agent (unit_code, sub_agent_serialno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

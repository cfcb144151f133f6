-- Agent surveys: the agent's copies by kind on the next open amendment day, the amendments of
-- a period, the survey type, the agent's and the survey department's responses. Numbers come
-- from the series "SUR_<product>_<unit>"; a survey is found by its unit and number.
CREATE TABLE IF NOT EXISTS circ_survey (
  unit_code               VARCHAR(10) NOT NULL,
  product_code            VARCHAR(10) NOT NULL,
  survey_slno             VARCHAR(20) NOT NULL,
  survey_date             DATE NOT NULL,
  survey_agent_code       VARCHAR(20) NOT NULL DEFAULT '',
  survey_agent_slno       VARCHAR(20) NOT NULL DEFAULT '',
  survey_sale_copies      INT NOT NULL DEFAULT 0,
  survey_bf_copies        INT NOT NULL DEFAULT 0,
  survey_scheme_copies    INT NOT NULL DEFAULT 0,
  survey_oth_sale_copies  INT NOT NULL DEFAULT 0,
  survey_sub_sale_copies  INT NOT NULL DEFAULT 0,
  survey_free_copies      INT NOT NULL DEFAULT 0,
  survey_tot_copies       INT NOT NULL DEFAULT 0,
  survey_amend_from       DATE NULL,
  survey_amend_to         DATE NULL,
  survey_plus             INT NOT NULL DEFAULT 0,
  survey_minus            INT NOT NULL DEFAULT 0,
  survey_type             VARCHAR(20) NOT NULL DEFAULT '',
  survey_satisfied        TINYINT NOT NULL DEFAULT 0,
  survey_agent_comment    VARCHAR(500) NOT NULL DEFAULT '',
  survey_qrx_comment      VARCHAR(1000) NOT NULL DEFAULT '',
  survey_qrx_created_by   INT NULL,
  created_by              INT NULL,
  created_date            DATE NULL,
  created_time            TIME NULL,
  modified_by             INT NULL,
  modified_date           DATE NULL,
  modified_time           TIME NULL,
  PRIMARY KEY (unit_code, survey_slno),
  KEY ix_unit_product_date (unit_code, product_code, survey_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Comments by others on a survey, in the order written (comment_id).
CREATE TABLE IF NOT EXISTS circ_survey_trans (
  comment_id     BIGINT NOT NULL AUTO_INCREMENT,
  unit_code      VARCHAR(10) NOT NULL,
  comment_slno   VARCHAR(20) NOT NULL,
  agent_slno     VARCHAR(20) NOT NULL DEFAULT '',
  agent_code     VARCHAR(20) NOT NULL DEFAULT '',
  agent_comment  VARCHAR(500) NOT NULL DEFAULT '',
  created_by     INT NULL,
  created_date   VARCHAR(30) NULL,
  created_time   TIME NULL,
  PRIMARY KEY (comment_id),
  KEY ix_unit_survey (unit_code, comment_slno, comment_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Wrong passwords typed for each user, one row per user while its last tries failed, seen by
-- every workstation: after a few in a row each further try waits until next_try.
CREATE TABLE IF NOT EXISTS login_failures (
  user_id   INT NOT NULL,
  failures  INT NOT NULL DEFAULT 0,
  next_try  DATETIME(6) NULL,
  PRIMARY KEY (user_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

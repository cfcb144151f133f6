-- The last save each connection of the program committed (its own random tag and a running
-- number), written inside the save's transaction. When the answer to a commit is lost, the
-- program reconnects and reads its row: the save was stored exactly when the row holds its
-- number. One row per connection, rewritten by each save.
CREATE TABLE IF NOT EXISTS save_mark (
  session_tag CHAR(32) NOT NULL,
  save_no     BIGINT NOT NULL,
  written_at  DATETIME NOT NULL,
  PRIMARY KEY (session_tag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

#pragma once
// What the server did for a connection's statements between two moments: the rows its handlers
// read and the temporary tables it made (the session's own counters). A test of a statement's plan
// bounds these by the rows the statement needs, so that a plan that reads a table once per row of
// another, or groups through a temporary table on disk, fails however fast the machine is.
#include <QString>

#include "common/core/Db.h"

namespace circ::test {

class ServerWork {
 public:
  explicit ServerWork(Db& db) : db_(db) {
    // Reading the counters costs a few reads of its own: measured once and taken off.
    const Counters a = read(), b = read();
    cost_ = {b.rowsRead - a.rowsRead, b.tmpTables - a.tmpTables, b.diskTables - a.diskTables, b.tmpRows - a.tmpRows};
    start_ = read();
  }
  // Rows read since the start: every index or table row a handler fetched.
  qint64 rowsRead() const { return since().rowsRead; }
  qint64 tmpTables() const { return since().tmpTables; }
  qint64 diskTables() const { return since().diskTables; }
  // Rows written into (or updated in) temporary tables: what a grouping or a removal of duplicates
  // through one cost.
  qint64 tmpRowsWritten() const { return since().tmpRows; }
  void restart() { start_ = read(); }

 private:
  struct Counters {
    qint64 rowsRead = 0, tmpTables = 0, diskTables = 0, tmpRows = 0;
  };
  Counters read() const {
    Counters c;
    for (const QVariantList& row : db_.rows("SHOW SESSION STATUS WHERE Variable_name LIKE 'Handler_read%'"
                                            " OR Variable_name LIKE 'Created_tmp%tables'"
                                            " OR Variable_name LIKE 'Handler_tmp%'")) {
      const QString name = row[0].toString();
      const qint64 v = row[1].toLongLong();
      if (name == "Created_tmp_tables") c.tmpTables = v;
      else if (name == "Created_tmp_disk_tables") c.diskTables = v;
      else if (name == "Handler_tmp_write" || name == "Handler_tmp_update") c.tmpRows += v;
      else if (name.startsWith("Handler_read") && name != "Handler_read_retry") c.rowsRead += v;
    }
    return c;
  }
  Counters since() const {
    const Counters now = read();
    return {now.rowsRead - start_.rowsRead - cost_.rowsRead, now.tmpTables - start_.tmpTables - cost_.tmpTables,
            now.diskTables - start_.diskTables - cost_.diskTables, now.tmpRows - start_.tmpRows - cost_.tmpRows};
  }
  Db& db_;
  Counters cost_, start_;
};

}  // namespace circ::test

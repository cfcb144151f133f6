// The server's limit on prepared statements, as a site sets it for its workstations: 40 for each
// connection a workstation holds. A workstation's own connection and its pooled ones, each busy
// with more statement texts than it keeps, a result held open while others run under it, and a
// save with its mark and a check of warnings, never need more.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <set>

#include "common/core/Db.h"
#include "common/core/ParallelReads.h"
#include "support/OwnServer.h"

namespace circ::test {
namespace {

// What the README asks of the server for each connection of a workstation.
constexpr int kPreparedPerConnection = 40;

qint64 preparedOnServer(Db& root) {
  return root.scalar("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                     " WHERE VARIABLE_NAME = 'PREPARED_STMT_COUNT'")
      .toLongLong();
}

// The statements `db` holds prepared on the server now, by the server's count of its session.
qint64 preparedOn(Db& db) {
  return db.scalar("SELECT SUM(IF(VARIABLE_NAME = 'COM_STMT_PREPARE', VARIABLE_VALUE, -VARIABLE_VALUE))"
                   " FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN ('COM_STMT_PREPARE', 'COM_STMT_CLOSE')")
      .toLongLong();
}

// More texts than a connection keeps, through each way a reading runs them, some while a result
// of the connection is still being read (two deep).
void busyReading(Db& db, int seed) {
  for (int i = 0; i < 3 * Db::kMostKept; ++i) {
    EXPECT_EQ(db.scalar(QString("SELECT COUNT(*) + %1 FROM t WHERE id <= ?").arg(seed * 1000 + i), {2}).toInt(),
              seed * 1000 + i + 2);
    EXPECT_EQ(db.rows(QString("SELECT id, %1 FROM t WHERE id >= ? ORDER BY id").arg(seed * 1000 + i), {2}).size(), 3);
  }
  QSqlQuery outer = db.query("SELECT id FROM t ORDER BY id");
  while (outer.next()) {
    const int id = outer.value(0).toInt();
    QSqlQuery inner = db.query("SELECT id FROM t WHERE id <> ? ORDER BY id", {id});
    int n = 0;
    while (inner.next()) n += db.scalar(QString("SELECT ? + %1").arg(id * 10 + n), {1}).toInt() > 0;
    EXPECT_EQ(n, 3);
    // The deepest point: every kept statement, the two results being read and this reading.
    EXPECT_LE(preparedOn(db), kPreparedPerConnection);
  }
}

TEST(PreparedStatementBound, AWorkstationsBusyConnectionsFitTheFortyEachASiteAllowsThem) {
  OwnServer server;
  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  Db root("ps_root");
  root.open(server.params());
  QFile marks(QString(CIRC_TEST_SOURCE_DIR) + "/../db/circulation/540_save_marks.sql");
  ASSERT_TRUE(marks.open(QIODevice::ReadOnly));
  const QString ddl = QString::fromUtf8(marks.readAll());
  root.exec(ddl.mid(ddl.indexOf("CREATE TABLE")).trimmed().chopped(1));
  root.exec("INSERT INTO t VALUES (1), (2), (3)");
  preparedOnServer(root);  // kept from here on
  const int connections = 1 + kPooledReadConnections;
  const qint64 limit = preparedOnServer(root) + qint64(kPreparedPerConnection) * connections;
  root.exec("SET GLOBAL max_prepared_stmt_count = " + QString::number(limit));
  ASSERT_EQ(root.scalar("SELECT @@GLOBAL.max_prepared_stmt_count").toLongLong(), limit);
  root.scalar("SELECT @@GLOBAL.max_prepared_stmt_count");

  Db workstation("ps_ws");
  workstation.open(server.params());
  // A save: its mark written and read back, a write the server may answer with a warning.
  {
    Transaction save(workstation);
    workstation.exec("UPDATE t SET id = id WHERE id = ?", {1});
    EXPECT_EQ(workstation.exec("INSERT IGNORE INTO t VALUES (?)", {4}), 1);
    save.commit();
  }
  busyReading(workstation, 0);
  EXPECT_LE(workstation.keptStatements(), Db::kMostKept);
  // Its readings at once, each connection of the pool as busy.
  std::vector<qint64> on(8);
  std::vector<DbRead> reads;
  for (size_t k = 0; k < on.size(); ++k)
    reads.push_back([k, &on](Db& db) {
      on[k] = db.scalar("SELECT CONNECTION_ID()").toLongLong();
      busyReading(db, int(k) + 1);
    });
  runReadsAtOnce(workstation, reads);
  EXPECT_EQ(std::set<qint64>(on.begin(), on.end()).size(), size_t(connections));
  // The save again, after all that: its statements still fit.
  {
    Transaction save(workstation);
    workstation.exec("UPDATE t SET id = id WHERE id = ?", {2});
    save.commit();
  }
  EXPECT_LE(preparedOnServer(root), limit);
  workstation.close();
  root.close();
}

}  // namespace
}  // namespace circ::test

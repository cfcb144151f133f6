#include <gtest/gtest.h>

#include <QSqlQuery>
#include <set>

#include "common/core/ParallelReads.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class ParallelReads : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("CREATE TABLE t (id INT PRIMARY KEY, n INT)");
    db().exec("INSERT INTO t VALUES (1, 10), (2, 20), (3, 30), (4, 40)");
  }
  // A reading of one row's number, and of the connection it ran on.
  DbRead reading(int id, int& n, qint64& connection) {
    return [id, &n, &connection](Db& d) {
      n = d.scalar("SELECT n FROM t WHERE id = ?", {id}).toInt();
      connection = d.scalar("SELECT CONNECTION_ID()").toLongLong();
    };
  }
};

TEST_F(ParallelReads, EachReadingFillsItsOwnRowsOverAConnectionOfItsOwn) {
  int n[4] = {};
  qint64 connection[4] = {};
  std::vector<DbRead> reads;
  for (int i = 0; i < 4; ++i) reads.push_back(reading(i + 1, n[i], connection[i]));
  runReadsAtOnce(db(), reads);
  EXPECT_EQ(n[0], 10);
  EXPECT_EQ(n[1], 20);
  EXPECT_EQ(n[2], 30);
  EXPECT_EQ(n[3], 40);
  // The first on the caller's connection, every other one on its own.
  EXPECT_EQ(connection[0], db().scalar("SELECT CONNECTION_ID()").toLongLong());
  EXPECT_EQ(std::set<qint64>(connection, connection + 4).size(), 4u);
}

TEST_F(ParallelReads, AFailureIsThrownOnceEveryReadingHasEnded) {
  int n[3] = {};
  qint64 connection[3] = {};
  std::vector<DbRead> reads{reading(1, n[0], connection[0]),
                            [](Db& d) { d.scalar("SELECT no_such_column FROM t"); },
                            reading(3, n[2], connection[2])};
  EXPECT_THROW(runReadsAtOnce(db(), reads), DbError);
  EXPECT_EQ(n[0], 10);
  EXPECT_EQ(n[2], 30);
  // The caller's connection goes on working.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 4);
}

TEST_F(ParallelReads, InsideATransactionEveryReadingRunsOnTheCallersConnection) {
  Transaction t(db());  // rolled back when it goes
  db().exec("UPDATE t SET n = 11 WHERE id = 1");
  int n[2] = {};
  qint64 connection[2] = {};
  runReadsAtOnce(db(), {reading(1, n[0], connection[0]), reading(1, n[1], connection[1])});
  // Both see the transaction's own change.
  EXPECT_EQ(n[0], 11);
  EXPECT_EQ(n[1], 11);
  EXPECT_EQ(connection[0], connection[1]);
}

}  // namespace

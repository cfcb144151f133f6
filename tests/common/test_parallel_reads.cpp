#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <memory>
#include <set>

#include "common/core/ConnectionFailure.h"
#include "common/core/FreedMemory.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkerSession.h"
#include "common/ui/WorkerRun.h"
#include "support/DbTest.h"
#include "support/LimitedUser.h"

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

// Many readings, and again: they share the workstation's few pooled connections, which the next
// readings use again rather than connect anew. A user of the test's own, so that the server's list
// of its connections is this test's alone; the server never gives a new connection an id it gave.
TEST_F(ParallelReads, ReadingsShareAFewPooledConnectionsAndUseThemAgain) {
  const test::LimitedUser user(admin(), "pool_" + suffix, 50);
  Db own("pooled_" + suffix);
  own.open(user.params(circDb));
  const auto held = [&] {
    return admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?", {user.name()}).toInt();
  };
  constexpr int kReads = 10;
  std::vector<int> n(kReads);
  std::vector<qint64> connection(kReads);
  std::vector<DbRead> reads;
  for (int i = 0; i < kReads; ++i) reads.push_back(reading(1 + i % 4, n[size_t(i)], connection[size_t(i)]));
  runReadsAtOnce(own, reads);
  const std::set<qint64> first(connection.begin(), connection.end());
  EXPECT_LE(first.size(), size_t(1 + kPooledReadConnections));
  for (int i = 0; i < kReads; ++i) EXPECT_EQ(n[size_t(i)], 10 * (1 + i % 4)) << i;
  for (int again = 0; again < 2; ++again) {
    std::fill(connection.begin(), connection.end(), 0);
    runReadsAtOnce(own, reads);
    for (const qint64 c : connection) EXPECT_TRUE(first.count(c)) << "connection " << c << " run " << again;
  }
  EXPECT_LE(held(), 1 + kPooledReadConnections);
  own.close();
}

// A server that refuses this user more connections: the readings run on the connection the
// caller has, and give the same figures. The user is told why it took longer, with the cause, once
// while the refusals last, and again when they come back after the server gave the connections.
TEST_F(ParallelReads, ReadingsTheServerRefusesAConnectionRunOnTheCallersOwn) {
  const test::LimitedUser user(admin(), "lim_" + suffix, 1);
  Db limited("limited_" + suffix);
  limited.open(user.params(circDb));
  const QString told = "A further connection to the server, for reading several parts at once, could not be opened, "
                       "so they were read one after another over one connection: nothing is missing, it only took "
                       "longer.   \r\n\r\nThe server refused the connection: this user has as many connections open "
                       "as the server allows it. Ask the administrator to allow the user more connections.   ";
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    int n[3] = {};
    qint64 connection[3] = {};
    runReadsAtOnce(limited, {reading(1, n[0], connection[0]), reading(2, n[1], connection[1]), reading(3, n[2], connection[2])});
    EXPECT_EQ(n[0], 10);
    EXPECT_EQ(n[1], 20);
    EXPECT_EQ(n[2], 30);
    const qint64 own = limited.scalar("SELECT CONNECTION_ID()").toLongLong();
    for (const qint64 c : connection) EXPECT_EQ(c, own);
    EXPECT_EQ(plat().texts(), QStringList{told});
  }
  // Readings that had their connections, then a refusal again: said again.
  int n[2] = {};
  qint64 connection[2] = {};
  runReadsAtOnce(db(), {reading(1, n[0], connection[0]), reading(2, n[1], connection[1])});
  EXPECT_EQ(plat().texts(), QStringList{told});
  const test::LimitedUser second(admin(), "lim2_" + suffix, 1);
  Db other("other_" + suffix);
  other.open(second.params(circDb));
  runReadsAtOnce(other, {reading(1, n[0], connection[0]), reading(2, n[1], connection[1])});
  EXPECT_EQ(plat().texts(), (QStringList{told, told}));
  other.close();
  limited.close();
}

// The pooled connections were ended meanwhile (the server ends connections idle longer than its
// wait_timeout) and the server refuses them again (the user's other connections took their
// places): the readings run on the caller's connection, give the same figures and say why, as
// when a pooled connection could not be opened at all. None of them ran on a connection that then
// failed, so none is read twice.
TEST_F(ParallelReads, PooledConnectionsEndedAndRefusedAgainLeaveTheirReadingsToTheCallersOwn) {
  const test::LimitedUser user(admin(), "gone_" + suffix, 1 + kPooledReadConnections);
  Db limited("gone_" + suffix);
  limited.open(user.params(circDb));
  const qint64 own = limited.scalar("SELECT CONNECTION_ID()").toLongLong();
  constexpr int kReads = 1 + kPooledReadConnections;
  std::vector<int> n(kReads);
  std::vector<qint64> connection(kReads);
  std::vector<DbRead> reads;
  for (int i = 0; i < kReads; ++i) reads.push_back(reading(1 + i % 4, n[size_t(i)], connection[size_t(i)]));
  runReadsAtOnce(limited, reads);
  std::set<qint64> pooled(connection.begin(), connection.end());
  pooled.erase(own);
  ASSERT_EQ(pooled.size(), size_t(kPooledReadConnections));
  for (const qint64 id : pooled) admin().exec("KILL CONNECTION " + QString::number(id));
  const auto held = [&] {
    return admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?", {user.name()}).toInt();
  };
  for (int i = 0; i < 250 && held() > 1; ++i) QThread::msleep(20);
  ASSERT_EQ(held(), 1);
  std::vector<std::unique_ptr<Db>> others;
  for (int i = 0; i < kPooledReadConnections; ++i) {
    others.push_back(std::make_unique<Db>(QString("gone_%1_").arg(i) + suffix));
    others.back()->open(user.params(circDb));
  }
  QString told;
  try {
    Db beyond("gone_beyond_" + suffix);
    beyond.open(user.params(circDb));
    ADD_FAILURE() << "the server gave the user a connection beyond its limit";
  } catch (const DbError& e) {
    told = readingsRefusedText(e);
  }
  // Idle past the least time a server waits before it ends an idle connection.
  QThread::msleep(1500);
  plat().clear();
  std::fill(n.begin(), n.end(), 0);
  EXPECT_NO_THROW(runReadsAtOnce(limited, reads));
  for (int i = 0; i < kReads; ++i) {
    EXPECT_EQ(n[size_t(i)], 10 * (1 + i % 4)) << i;
    EXPECT_EQ(connection[size_t(i)], own) << i;
  }
  EXPECT_EQ(plat().texts(), QStringList{told});
  // With the places free again the pool opens its connections anew.
  others.clear();
  for (int i = 0; i < 250 && held() > 1; ++i) QThread::msleep(20);
  plat().clear();
  runReadsAtOnce(limited, reads);
  const std::set<qint64> again(connection.begin(), connection.end());
  EXPECT_EQ(again.size(), size_t(kReads));
  EXPECT_TRUE(plat().texts().isEmpty());
  limited.close();
}

}  // namespace

namespace {

// Readings a worker hands out run as that worker: each reads its session, and a reading of the
// working context on a pooled connection is counted as the worker's own would be.
TEST_F(ParallelReads, ReadingsHandedOutByAWorkerReadAsThatWorker) {
  ctx().UserId = "1";
  std::vector<QString> users(4);
  std::vector<DbRead> reads;
  for (int i = 0; i < 4; ++i)
    reads.push_back([i, &users](Db& d) {
      d.scalar("SELECT 1");
      users[i] = workingUserId();
      (void)ctx().UnitCode;
    });
  {
    const WorkerThreadMark worker(WorkSession{"42", false, "series"});
    runReadsAtOnce(db(), reads);
  }
  EXPECT_EQ(takeContextReadsOnWorkers(), 4);
  EXPECT_EQ(users, std::vector<QString>(4, "42"));

  // Handed out on the windows' thread they read the context, uncounted.
  runReadsAtOnce(db(), reads);
  EXPECT_EQ(takeContextReadsOnWorkers(), 0);
  EXPECT_EQ(users, std::vector<QString>(4, "1"));
}

// The workstation, the build's own connection and one pooled connection are allowed; the second
// pooled one, asked for by a reading on the first, is refused. No window is on the pooled
// connection's thread: the refusal is said once, on the windows' thread, once the build has ended,
// as every message of a build is.
TEST_F(ParallelReads, ARefusalMetInsideAPooledReadingIsToldOnTheWindowsThreadAfterTheBuild) {
  test::LimitedWorkstation limited(admin(), db(), suffix, circDb, 3);

  QThread* const windows = QThread::currentThread();
  std::vector<QThread*> shownOn;
  std::vector<bool> shownAfterEnd;
  WorkerRun run(nullptr);
  plat().onShow = [&](const test::RecordedMessage&) {
    shownOn.push_back(QThread::currentThread());
    shownAfterEnd.push_back(!run.busy());
  };
  std::atomic_int a{0}, b{0}, c{0};
  WorkerRun::Outcome outcome = WorkerRun::Outcome::Failed;
  run.start(
      [&](Db& db, BuildControl&) {
        std::vector<DbRead> outer{
            [&](Db& on) { a = on.scalar("SELECT n FROM t WHERE id = 1").toInt(); },
            [&](Db& on) {
              std::vector<DbRead> inner{[&](Db& in) { b = in.scalar("SELECT n FROM t WHERE id = 2").toInt(); },
                                        [&](Db& in) { c = in.scalar("SELECT n FROM t WHERE id = 3").toInt(); }};
              runReadsAtOnce(on, inner);
            }};
        runReadsAtOnce(db, outer);
      },
      {},
      [&](WorkerRun::Outcome o, const QString&) { outcome = o; });
  run.wait();
  limited.back();
  plat().onShow = {};

  EXPECT_EQ(outcome, WorkerRun::Outcome::Done);
  EXPECT_EQ(a.load() + b.load() + c.load(), 60);
  ASSERT_EQ(plat().texts().size(), 1u) << plat().texts().join(" | ").toStdString();
  EXPECT_TRUE(plat().texts()[0].startsWith("A further connection to the server, for reading several parts at once"));
  ASSERT_EQ(shownOn.size(), 1u);
  EXPECT_EQ(shownOn[0], windows) << "the message was shown from another thread";
  EXPECT_TRUE(shownAfterEnd[0]) << "the message was shown while the build still worked";
}

}  // namespace

// What a reading on a pooled connection freed goes back to the system with the program's release
// of freed memory (a report window's closing runs it), not kept in a heap of the pooled thread.
TEST_F(ParallelReads, WhatAPooledReadingFreedGoesBackWithTheRelease) {
  int n1 = 0, n2 = 0;
  qint64 c1 = 0, c2 = 0;
  constexpr std::size_t kBlock = std::size_t(20) << 20;
  std::uintptr_t freed = 0;
  const DbRead pooled = [&](Db& d) {
    reading(2, n2, c2)(d);
    // A larger block freed first raises the allocator's bounds (when it is left to raise them), so
    // the next one is taken from the heap the thread reads into, as a report's rows are.
    for (const std::size_t bytes : {kBlock + kBlock / 4, kBlock}) {
      char* volatile block = static_cast<char*>(std::malloc(bytes));
      ASSERT_NE(block, nullptr);
      std::memset(block, 1, bytes);
      freed = reinterpret_cast<std::uintptr_t>(block);
      std::free(block);
    }
  };
  runReadsAtOnce(db(), {reading(1, n1, c1), pooled});
  EXPECT_EQ(n1, 10);
  EXPECT_EQ(n2, 20);
  ASSERT_NE(c1, c2) << "the second reading ran on a pooled connection";
  releaseFreedMemory();
  // The freed block's pages still in memory (a page no longer mapped is not).
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  std::size_t pages = 0, resident = 0;
  for (std::uintptr_t at = (freed + page - 1) / page * page; at + page <= freed + kBlock; at += page, ++pages) {
    unsigned char in = 0;
    if (mincore(reinterpret_cast<void*>(at), page, &in) == 0 && (in & 1)) ++resident;
  }
  EXPECT_LT(resident, pages / 10) << resident << " of the freed block's " << pages << " pages still held";
}

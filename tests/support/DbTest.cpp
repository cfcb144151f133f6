/*
 * Builds and takes down the world a database test runs in: freshly renewed schemas, settings in a
 * temporary folder, a recording platform, a shared connection and a filled working context. SetUp
 * renews the schemas over the admin connection before the shared one opens on them; TearDown turns
 * what was gathered during the case into test failures, then unhooks the shared objects before
 * they go. The helpers between them watch for lock waits and run work on several connections at
 * once. The stack traces kept at file level are written by worker threads, hence their mutex.
 */
#include "support/DbTest.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlRecord>
#include <QThread>
#include <execinfo.h>
#include <mutex>
#include <set>

#include "common/core/Config.h"
#include "common/core/Registry.h"
#include "common/core/SeriesList.h"
#include "support/ServerInfo.h"
#include "support/ShownWrites.h"
#include "support/TestSlot.h"

namespace circ::test {

namespace {
// Where workers read the working context in this case: each distinct caller once, with the
// frames above it.
std::mutex g_whereLock;
std::string g_where;
std::set<void*> g_callers;
// Frame 0 is this function and frame 1 what called it, so frame 2 tells one reader from another. A
// caller already in the set adds nothing, and the text stops growing after 20 distinct callers.
void noteContextRead() {
  void* frames[12];
  const int n = backtrace(frames, 12);
  std::lock_guard<std::mutex> l(g_whereLock);
  if (n < 3 || !g_callers.insert(frames[2]).second || g_callers.size() > 20) return;
  char** names = backtrace_symbols(frames, n);
  g_where += "\n--";
  for (int i = 2; i < n && names; ++i) g_where += std::string("\n") + names[i];
  // backtrace_symbols allocates the array and its strings as one block, so a single free releases
  // both; on failure it gives null, which free accepts.
  free(names);
}

QString infoPath() {
  const QString path = qEnvironmentVariable("CIRC_TEST_SERVER_INFO");
  if (path.isEmpty()) throw DbError("CIRC_TEST_SERVER_INFO is not set: run the tests through ctest");
  return path;
}
}  // namespace

ServerInfo serverInfo() {
  const ConnectParams p = serverParams(infoPath(), {});
  return {p.server, p.port, p.user, p.password};
}

void connectTo(Db& db, const QString& schema, int timeoutSeconds) {
  db.open(serverParams(infoPath(), schema, timeoutSeconds));
}

// A failed ASSERT here leaves the connections unmade, yet gtest still runs TearDown, which must
// cope with them being null.
void DbTest::SetUp() {
  ASSERT_TRUE(tmp.isValid());
  TestSlot& slot = TestSlot::held();
  suffix = slot.suffix();
  masterDb = "tv_" + suffix;
  circDb = "tc_" + suffix;
  accDb = "ta_" + suffix;
  hrDb = "th_" + suffix;

  watchShownWrites();
  takeUncheckedWrites();
  admin_ = std::make_unique<Db>("admin_" + suffix);
  notTheProgram(*admin_);
  connectTo(*admin_, "mysql");
  slot.endStaleConnections(*admin_);
  created_ = {masterDb, circDb, accDb, hrDb};
  slot.dropOthers(*admin_, created_);
  slot.renew(*admin_, {{"master", masterDb}, {"circulation", circDb}, {"accounts", accDb}, {"hr", hrDb}});

  Config::load(tmp.filePath("circulation.ini"));
  const ServerInfo i = serverInfo();
  Config::setValue("database/port", i.port);
  Config::setValue("database/loopback_user", i.user);
  Config::setValue("database/loopback_password", i.password);
  Config::setValue("database/default_schema", circDb);
  Config::setValue("database/master_schema", masterDb);
  Config::setValue("database/hr_schema", hrDb);
  Config::setValue("database/connect_timeout", 5);
  Config::setValue("paths/data_folder", tmp.filePath("data"));
  Registry::useFile(tmp.filePath("registry.ini"));

  setPlatform(&platform_);
  resetContext();
  takeContextReadsOnWorkers();
  {
    // The traces of an earlier case go before the hook is set, so that a failure names readers of
    // this case only.
    std::lock_guard<std::mutex> l(g_whereLock);
    g_where.clear();
    g_callers.clear();
  }
  setContextReadHook(&noteContextRead);
  db_ = std::make_unique<Db>("DbConnection_" + suffix);
  connectTo(*db_, circDb);
  Db::setShared(db_.get());
  setDefaultContext();
}

// Kind "stock" with tag "2" gives "txsto2_" and the suffix. Only three letters of the kind count,
// so kinds that begin alike need different tags. A repeated call returns the schema as the case
// left it, without renewing it.
QString DbTest::extraSchema(const QString& kind, const QString& tag) {
  const QString name = "tx" + kind.left(3) + tag + "_" + suffix;
  if (!created_.contains(name)) {
    TestSlot::held().renew(*admin_, {{kind, name}});
    created_ << name;
  }
  return name;
}

QStringList queryRows(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  QStringList out;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
    out << cells.join('|');
  }
  return out;
}

// An idle connection's time grows too, so the command is tested as well; 'Execute' covers prepared
// statements. A statement seen at 200 ms is not yet counted, at 301 ms it is.
bool waitsForLock(Db& watcher, int connectionId, const std::function<bool()>& finished) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 15000) {
    if (finished && finished()) return false;
    if (watcher
            .scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE id = ?"
                    " AND command IN ('Query', 'Execute') AND time_ms > 300",
                    {connectionId})
            .toInt() > 0)
      return true;
    QThread::msleep(5);
  }
  return false;
}

QStringList DbTest::onWorkstations(int workers, const std::function<void(Db& conn, int n)>& work, bool cluster) {
  QStringList errors;
  QMutex lock;
  const QString schema = circDb;
  std::vector<QThread*> threads;
  for (int n = 1; n <= workers; ++n) {
    // The number is copied because the loop moves on; the rest is captured by reference, which
    // holds because every thread is waited for before the return.
    threads.push_back(QThread::create([&, n] {
      Db conn(QString("ws%1_%2").arg(n).arg(suffix));
      try {
        if (cluster) conn.open(workstationParams(schema, true));
        else connectTo(conn, schema);
        // Declared after the connection, so it ends first and the thread never has a closed
        // connection as its shared one.
        Db::ThreadConnection own(conn);
        work(conn, n);
      } catch (const DbError& e) {
        QMutexLocker l(&lock);
        errors << e.text();
      } catch (...) {
        QMutexLocker l(&lock);
        errors << "unexpected exception";
      }
    }));
  }
  for (QThread* t : threads) t->start();
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  return errors;
}

void DbTest::setDefaultContext() {
  WorkingContext& c = ctx();
  c.MasterDb = masterDb;
  c.HrDb = hrDb;
  c.ServerAddress = "127.0.0.1";
  c.ServerConnected = true;
  c.AppVersion = "V13.1";
  c.UserId = "1";
  c.CurrentUserName = "admin";
  c.UserGroupCode = "1";
  c.UnitCode = "U01";
  c.CurrentUnitName = "Test Unit";
  c.ProductCode = "ZAV";
  c.ProductGroupCode = "CMB00004";
  c.CompanyCode = "ZQ";
  c.FinDb = circDb;
  c.FinDb2 = circDb;
  c.FinFrom = QDate(2012, 4, 1);
  c.FinTo = QDate(2013, 3, 31);
  c.FinPeriod = "2012-2013";
  c.FinDefault = true;
  c.AccDb = accDb;
  c.AccFrom = QDate(2012, 4, 1);
  c.AccPrevTo = QDate(2012, 3, 31);
}

// The checks are EXPECTs, so a failed one doesn't skip the clean-up below.
void DbTest::TearDown() {
  // A series the code takes codes from must be on the list that set-up fills for a new
  // installation; made-up keys of a test are forgotten by the test itself.
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{}) << "number series missing from the series list";
  forgetUnlistedSeriesKeys();
  // A box shown inside a transaction keeps its row locks until the user closes it.
  for (const RecordedMessage& m : platform_.messages)
    EXPECT_FALSE(m.inTransaction) << "shown while a transaction was open: " << m.text.toStdString();
  // A build on a worker takes its unit, product, year and schemas handed in.
  {
    std::lock_guard<std::mutex> l(g_whereLock);
    EXPECT_EQ(takeContextReadsOnWorkers(), 0) << "the working context read on a worker, first at:" << g_where;
  }
  // A write of rows a window shows, without the check that they are still as shown.
  EXPECT_EQ(takeUncheckedWrites().join("\n").toStdString(), "") << "written without the shown-record check";
  // Unset before the connection is destroyed, or the shared pointer would dangle.
  Db::setShared(nullptr);
  db_.reset();
  setPlatform(nullptr);
  // The slot's schemas stay for the next case, which empties them before it starts.
  if (admin_) theProgramAgain(*admin_);
  admin_.reset();
}

}  // namespace circ::test

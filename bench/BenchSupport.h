#pragma once
// What every benchmark needs: the server named by a server-info file (as the test run writes
// it), schemas of its own that are dropped at the end, and a stopwatch.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/SchemaLoader.h"
#include "common/core/WorkingContext.h"
#include "support/PrivateSettings.h"
#include "support/ServerInfo.h"

namespace circ::bench {

// The benchmark's settings live in a temporary folder of its own, made before main runs.
inline const test::PrivateSettings kOwnSettings;

// --server-info FILE, else $CIRC_TEST_SERVER_INFO, else the build's test-server.ini.
// The number after `name` on the command line, or `fallback`.
inline int argValue(const QStringList& args, const QString& name, int fallback) {
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

inline QString serverInfoPath(const QStringList& args) {
  const int i = args.indexOf("--server-info");
  if (i >= 0 && i + 1 < args.size()) return args[i + 1];
  const QString env = qEnvironmentVariable("CIRC_TEST_SERVER_INFO");
  return env.isEmpty() ? QStringLiteral(CIRC_DEFAULT_SERVER_INFO) : env;
}

using test::serverParams;

// The server-info files of the nodes of a cluster of scripts/db-cluster.sh in `dir`.
inline QStringList clusterNodes(const QString& dir) {
  QStringList out;
  for (int n = 1; n <= 3; ++n) out << QString("%1/node%2/server.ini").arg(dir).arg(n);
  return out;
}

// How long the other nodes of a cluster take to apply what `first` has committed so far: a
// commit on one node returns before the others have applied it.
inline qint64 clusterCatchUpMs(Db& first, const QStringList& others) {
  const QString committed = "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                            " WHERE VARIABLE_NAME = 'WSREP_LAST_COMMITTED'";
  const qint64 target = first.scalar(committed).toLongLong();
  QElapsedTimer t;
  t.start();
  for (const QString& info : others) {
    Db node("cluster_catch_up");
    node.open(serverParams(info, "mysql"));
    node.exec("SET SESSION wsrep_sync_wait = 0");  // the status itself, not a wait for it
    while (node.scalar(committed).toLongLong() < target) QThread::msleep(10);
  }
  return t.elapsed();
}

// The printouts and settings of a benchmark go to a folder of its own, and the printouts to a
// spooler that does nothing.
inline void printIntoOwnFolder(const QTemporaryDir& folder) {
  Config::load(folder.filePath("bench.ini"));
  Config::setValue("paths/data_folder", folder.path());
  Config::setValue("print/spooler", "true");
}

// The generation's statements run for minutes on a busy server: a connection of its own that
// waits for them.
inline void openForGeneration(Db& gen, const QString& infoPath, const QString& schema) {
  ConnectParams slow = serverParams(infoPath, schema);
  slow.readTimeoutSeconds = slow.writeTimeoutSeconds = 1800;
  gen.open(slow);
}

// Master and circulation schemas of the benchmark's own, the shared connection on the latter,
// and a working context of user 1 in unit U01, product ZAV. Dropped when it goes.
class BenchDatabase {
 public:
  explicit BenchDatabase(const QString& infoPath) {
    const QString tag = QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 36);
    masterDb = "bm_" + tag;
    circDb = "bc_" + tag;
    admin_ = std::make_unique<Db>("bench_admin");
    admin_->open(serverParams(infoPath, "mysql"));
    loadSchema(*admin_, CIRC_DB_DIR, "master", masterDb);
    loadSchema(*admin_, CIRC_DB_DIR, "circulation", circDb);
    db_ = std::make_unique<Db>("DbConnection");
    db_->open(serverParams(infoPath, circDb));
    Db::setShared(db_.get());
    WorkingContext& c = ctx();
    c.UserId = "1";
    c.UnitCode = "U01";
    c.ProductCode = "ZAV";
    c.FinDb = c.FinDb2 = circDb;
    c.MasterDb = masterDb;
    c.FinDefault = true;
  }
  ~BenchDatabase() {
    Db::setShared(nullptr);
    db_.reset();
    // CIRC_BENCH_KEEP=1 leaves the schemas for a look at the plans afterwards.
    if (qEnvironmentVariable("CIRC_BENCH_KEEP") == "1") {
      std::printf("kept schemas %s\n", qPrintable((QStringList{masterDb, circDb} + extra_).join(", ")));
      return;
    }
    for (const QString& s : QStringList{masterDb, circDb} + extra_) {
      try {
        admin_->exec("DROP DATABASE IF EXISTS " + ident(s));
      } catch (const DbError&) {
      }
    }
  }
  Db& db() { return *db_; }

  // A schema of another kind (db/<kind>: crm, hr, ...) of the benchmark's own, dropped with
  // the others.
  // `suffix` tells apart two schemas of one kind (two accounts years).
  QString extraSchema(const QString& kind, const QString& suffix = QString()) {
    const QString name = circDb + "_" + kind + suffix;
    loadSchema(*admin_, CIRC_DB_DIR, kind, name);
    extra_ << name;
    return name;
  }

  QString masterDb, circDb;

 private:
  QStringList extra_;
  std::unique_ptr<Db> admin_;
  std::unique_ptr<Db> db_;
};

// The opening every generating benchmark shares: --agents and --runs (with the bench's own
// defaults), schemas of its own with the shared connection, a generation connection that waits,
// and a clock started for the generation's figure.
class GeneratedBench : public BenchDatabase {
 public:
  explicit GeneratedBench(const QStringList& args, int defaultAgents = 5000, int defaultRuns = 5)
      : BenchDatabase(serverInfoPath(args)),
        agents(argValue(args, "--agents", defaultAgents)),
        runs(argValue(args, "--runs", defaultRuns)),
        info(serverInfoPath(args)),
        gen("bench_generation") {
    openForGeneration(gen, info, circDb);
    clock_.start();
  }
  // Seconds since the set-up began; `restartClock` starts them over where more set-up comes first.
  double generationSeconds() const { return clock_.nsecsElapsed() / 1e9; }
  void restartClock() { clock_.start(); }

  const int agents, runs;
  const QString info;
  Db gen;

 private:
  QElapsedTimer clock_;
};

// The head of a generating statement: the numbers first..last as the rows of `n(column)`.
inline QString numbered(qint64 first, qint64 last, const QString& column = "i") {
  return QString("WITH RECURSIVE n(%1) AS (SELECT %2 UNION ALL SELECT %1 + 1 FROM n WHERE %1 < %3) ")
      .arg(column)
      .arg(first)
      .arg(last);
}

// Generated rows 0..rows-1 written a block a statement: a million rows in one statement outlast
// the connection's time-out on a busy server. `write(first, last)` writes rows first..last.
template <typename WriteFn>
void inBlocks(qint64 rows, WriteFn write, qint64 perStatement = 50000) {
  for (qint64 first = 0; first < rows; first += perStatement) write(first, std::min(rows, first + perStatement) - 1);
}

// Rows written in multi-row statements of `batch` rows: `row(i)` gives the values of row i.
template <typename RowFn>
void insertRows(Db& db, const QString& head, int columns, int rows, RowFn row, int batch = 1000) {
  QString one = "(" + QString("?,").repeated(columns);
  one.chop(1);
  one += ")";
  for (int from = 0; from < rows; from += batch) {
    const int n = std::min(batch, rows - from);
    QStringList tuples;
    QVariantList params;
    for (int i = from; i < from + n; ++i) {
      tuples << one;
      params << row(i);
    }
    db.exec(head + " VALUES " + tuples.join(","), params);
  }
}

struct Timing {
  double min = 0, median = 0, max = 0;
};
template <typename Fn>
Timing timeRuns(int runs, Fn fn) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2], ms.back()};
}

}  // namespace circ::bench

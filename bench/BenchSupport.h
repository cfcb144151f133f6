#pragma once
// What every benchmark needs: the server named by a server-info file (as the test run writes
// it), schemas of its own that are dropped at the end, and a stopwatch.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/ReportSheet.h"
#include "common/core/SchemaLoader.h"
#include "common/core/WorkingContext.h"
#include "support/PrivateSettings.h"
#include "support/ServerInfo.h"
#include "support/SessionContext.h"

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
  // Between two statements of a generating transaction the program lays out the next thousands
  // of rows, which on a loaded machine can take longer than a workstation's idle bound.
  slow.idleTransactionSeconds = 600;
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
    test::setSessionContext(masterDb, circDb);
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
      } catch (const DbError& e) {
        // Left behind, it holds the disk the next benchmark on this server needs.
        std::fprintf(stderr, "the schema %s was not dropped: %s\n", qPrintable(s), e.what());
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

// The opening every generating benchmark shares: the size (one of --agents, see eachSize) and
// --runs (with the bench's own default), schemas of its own with the shared connection, a
// generation connection that waits, and a clock started for the generation's figure.
class GeneratedBench : public BenchDatabase {
 public:
  GeneratedBench(const QStringList& args, int agents, int defaultRuns = 5)
      : BenchDatabase(serverInfoPath(args)),
        agents(agents),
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

// ---- what a run measures and checks, printed side by side for every size it ran

// The process's resident memory now and at its peak since the last resetPeakMemory, in KB.
inline qint64 procStatusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
  return 0;
}
inline qint64 residentKb() { return procStatusKb("VmRSS:"); }
inline qint64 peakKb() { return procStatusKb("VmHWM:"); }
// Frees what the allocator keeps of memory handed back, and starts the peak over from what the
// process holds now: a figure's peak is then its own, not that of an earlier one.
inline void resetPeakMemory() {
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct Timing {
  double min = 0, median = 0, max = 0;
  qint64 peakKb = 0;  // the program's peak resident memory over the runs
  // What the program still holds once the runs are over and the allocator has handed back what
  // it can: what a report keeps after its window closed, beside what was held before it.
  qint64 heldKb = 0, heldBeforeKb = 0;
};
template <typename Fn>
Timing timeRuns(int runs, Fn fn) {
  std::vector<double> ms;
  resetPeakMemory();
  const qint64 before = residentKb();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  const qint64 peak = peakKb();
  malloc_trim(0);
  return {ms.front(), ms[ms.size() / 2], ms.back(), peak, residentKb(), before};
}

// Every figure and check of the run, by the size (agents) it was measured at. The summary at the
// end sets each figure's sizes side by side; a check that disagreed makes the run end non-zero.
class Figures {
 public:
  static Figures& run() {
    static Figures f;
    return f;
  }
  void startSize(int agents) {
    size_ = agents;
    if (!sizes_.contains(agents)) sizes_ << agents;
    std::printf("\n==== %d agents\n", agents);
  }
  int size() const { return size_; }
  void timed(const QString& what, const Timing& t) {
    if (!names_.contains(what)) names_ << what;
    timings_[{what, size_}] = t;
  }
  // The figure last timed as `what` at the size being run.
  Timing timing(const QString& what) const {
    const auto it = timings_.find({what, size_});
    return it == timings_.end() ? Timing() : it->second;
  }
  void checked(const QString& what, bool agree, const QString& detail = {}) {
    std::printf("  check %s: %s%s\n", qPrintable(what), agree ? "agree" : "DIFFER",
                detail.isEmpty() ? "" : qPrintable(" (" + detail + ")"));
    if (!agree) disagreed_ << QString("%1 at %2 agents").arg(what).arg(size_);
    ++checks_;
  }
  // A size the benchmark could not run, with why.
  void notReached(const QString& why) {
    std::printf("  not run at %d agents: %s\n", size_, qPrintable(why));
    notes_ << QString("%1 agents: %2").arg(size_).arg(why);
  }
  void failed(const QString& why) {
    std::printf("  FAILED at %d agents: %s\n", size_, qPrintable(why));
    disagreed_ << QString("failed at %1 agents: %2").arg(size_).arg(why);
  }
  // The summary; the exit code of the run.
  int finish() const {
    std::printf("\n%-62s", "median ms / peak MB / held after MB of the program");
    for (int n : sizes_) std::printf(" | %8d agents         ", n);
    std::printf("\n");
    for (const QString& what : names_) {
      std::printf("%-62s", qPrintable(what.left(62)));
      for (int n : sizes_) {
        const auto it = timings_.find({what, n});
        if (it == timings_.end()) std::printf(" | %24s", "-");
        else
          std::printf(" | %9.1f %5lld %5lld MB", it->second.median, static_cast<long long>(it->second.peakKb / 1024),
                      static_cast<long long>(it->second.heldKb / 1024));
      }
      std::printf("\n");
    }
    std::printf("program's peak memory over the figures: %lld MB\n", static_cast<long long>(maxPeakKb() / 1024));
    for (const QString& n : notes_) std::printf("not run: %s\n", qPrintable(n));
    if (checks_ == 0) std::printf("no figure was checked\n");
    for (const QString& d : disagreed_) std::printf("DISAGREED: %s\n", qPrintable(d));
    return disagreed_.isEmpty() ? 0 : 1;
  }

 private:
  qint64 maxPeakKb() const {
    qint64 most = peakKb();
    for (const auto& [key, t] : timings_) most = std::max(most, t.peakKb);
    return most;
  }
  int size_ = 0;
  int checks_ = 0;
  QList<int> sizes_;
  QStringList names_, notes_, disagreed_;
  std::map<std::pair<QString, int>, Timing> timings_;
};

// One figure's line: median (and min) of its runs, what the last run said, the program's peak.
inline void printFigure(const QString& what, const Timing& t, const QString& said = {}) {
  std::printf("%-58s %-34s min %8.1f ms  median %8.1f ms  peak %5lld MB  held %5lld MB (before %lld)\n", qPrintable(what),
              qPrintable(said), t.min, t.median, static_cast<long long>(t.peakKb / 1024),
              static_cast<long long>(t.heldKb / 1024), static_cast<long long>(t.heldBeforeKb / 1024));
  std::fflush(stdout);
  Figures::run().timed(what, t);
}

// Times `fn` `runs` times, prints and records the figure; `fn` returns what it made, said beside it.
template <class F>
void report(const QString& what, int runs, F fn) {
  QString said;
  const Timing t = timeRuns(runs, [&] { said = fn(); });
  printFigure(what, t, said);
}
template <class F>
void report(const char* what, int runs, F fn) {
  report(QString::fromUtf8(what), runs, fn);
}

// How a checked figure is printed: numbers and money as such, a figure of several parts by its
// own `text()`.
inline QString describe(const Money& m) { return QString::number(m.toDouble(), 'f', 2); }
template <class T>
QString describe(const T& v) {
  if constexpr (std::is_arithmetic_v<T>) return QString::number(v);
  else if constexpr (requires { v.text(); }) return v.text();
  else return {};
}

// A figure of the program checked against the same figure read plainly.
template <class T>
bool check(const QString& what, const T& program, const T& plain) {
  const bool same = program == plain;
  const QString shown = describe(program);
  Figures::run().checked(what, same, same || shown.isEmpty() ? shown : shown + " against " + describe(plain));
  return same;
}

// The number in `column` of a sheet's last row whose `markerColumn` reads `marker` (a total row);
// NaN when there is none.
inline double markedNumber(const ReportSheet& s, int markerColumn, const QString& marker, int column) {
  for (int r = s.rowCount(); r >= 1; --r)
    if (s.text(r, markerColumn) == marker) return s.number(r, column);
  return std::nan("");
}

// The server's buffer pool resized to `bytes` while it runs (a benchmark's private server):
// back once the server reports the resize done, or throws after two minutes.
inline void resizeBufferPool(Db& db, qint64 bytes) {
  db.exec("SET GLOBAL innodb_buffer_pool_size = " + QString::number(bytes));
  for (int waited = 0; waited < 1200; ++waited) {
    const QString status =
        db.scalar("SELECT variable_value FROM information_schema.global_status"
                  " WHERE variable_name = 'INNODB_BUFFER_POOL_RESIZE_STATUS'")
            .toString();
    // The size reads back rounded up to whole chunks.
    if (db.scalar("SELECT @@GLOBAL.innodb_buffer_pool_size").toLongLong() >= bytes &&
        (status.isEmpty() || status.startsWith("Completed")))
      return;
    QThread::msleep(100);
  }
  throw std::runtime_error("the server's buffer pool was not resized within two minutes");
}

// Money read plainly: the first column of the statement's first row.
inline Money plainMoney(Db& db, const QString& sql, const QVariantList& params = {}) {
  return Money::fromVariant(db.scalar(sql, params));
}

// A report's total as the sheet shows it, against the plain sum (to the cent).
inline bool checkAmount(const QString& what, double shown, const Money& plain) {
  const bool same = std::isfinite(shown) && std::llround(shown * 100) == std::llround(plain.toDouble() * 100);
  Figures::run().checked(what, same, QString("%1 against %2").arg(shown, 0, 'f', 2).arg(plain.toDouble(), 0, 'f', 2));
  return same;
}

// The sizes of --agents (comma-separated; the benchmark's own when not given).
inline QList<int> agentSizes(const QStringList& args, const QList<int>& fallback = {5000, 20000}) {
  const int i = args.indexOf("--agents");
  if (i < 0 || i + 1 >= args.size()) return fallback;
  QList<int> out;
  for (const QString& n : args[i + 1].split(',', Qt::SkipEmptyParts)) out << n.toInt();
  return out.isEmpty() ? fallback : out;
}

// Runs the benchmark's body once per size of --agents (5,000 and 20,000 unless told), each on
// data of its own, and ends with the summary: non-zero when a check disagreed or a size failed.
template <class Body>
int eachSize(const QStringList& args, Body body, const QList<int>& sizes = {5000, 20000}) {
  for (int n : agentSizes(args, sizes)) {
    Figures::run().startSize(n);
    try {
      body(n);
    } catch (const DbError& e) {
      Figures::run().failed(e.text());
    } catch (const FieldRefused& e) {
      // A save's rule refused what the benchmark saves: told in the program's words.
      Figures::run().failed("refused: " + e.check.message.trimmed());
    } catch (const std::exception& e) {
      Figures::run().failed(QString::fromLocal8Bit(e.what()));
    }
  }
  return Figures::run().finish();
}

// The kept schema `--reuse SCHEMA` names (empty: none), read in place of newly generated data so
// that two builds of a benchmark read the same rows one after the other. Both connections turn to
// it, for the plain readings name their tables without a schema; `workingYear` turns the working
// year's schemas to it too.
inline QString reusedSchema(const QStringList& args, Db& db, Db& gen, bool workingYear) {
  const qsizetype at = args.indexOf("--reuse");
  const QString reused = at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
  if (reused.isEmpty()) return reused;
  if (!isSafeIdentifier(reused)) throw DbError("not a schema name: " + reused);
  db.exec("USE " + ident(reused));
  gen.exec("USE " + ident(reused));
  if (workingYear) ctx().FinDb = ctx().FinDb2 = reused;
  return reused;
}

}  // namespace circ::bench

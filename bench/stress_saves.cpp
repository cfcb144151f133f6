// Workstations saving at once on a server of the program's own kind, started here for the run:
// each of N workstations makes M rounds of saves: a new agent (some codes shared between the
// workstations, so some saves are refused), a copy posting on a line of its own, and a new
// amendment reason (the same names on every workstation: one stores, the others are refused).
// Optionally the server is killed (kill -9) at a given second and started again while the
// workstations go on. Prints, per kind, the saves tried, reported stored, refused and failed, and
// what the server holds afterwards: nothing reported stored may be missing, nothing stored twice;
// then what the workstations were told of the saves left in doubt, each word checked against what
// the server holds; then the time per save and how many transactions were run again after a
// deadlock. A copy posting reported stored but missing is named with the posting that holds its
// number now. Ends non-zero when a save reported stored is missing, one is stored twice, or a word
// on a save in doubt is untrue.
//   stress_saves [--workstations N] [--saves M | --seconds S] [--agents A] [--kill-at SECONDS] [--fast]
//                [--cluster DIR [--nodes K] [--cut-node-at SECONDS [--rejoin-at SECONDS]]] [--silent-at SECONDS]
//                [--idle-seconds S] [--kill-at-commit SECONDS] [--fill-disk-at SECONDS [--free-disk-at SECONDS]]
//   stress_saves --bill-runs R --agents A [--workstations N]
// --seconds S: each workstation saves round after round for S seconds in place of M rounds.
// --agents A saves into a unit that already holds A agents with a year of their copies (forty
// amendments an agent, with their spans); without it the unit starts empty.
// --fast starts the server without its durable settings, to show what they protect.
// --cluster DIR uses the running cluster of scripts/db-cluster.sh in DIR in place of a server of
// its own: the workstations take turns between its three nodes (a conflict between nodes comes
// back as a deadlock at commit); each workstation knows the other nodes, as an installation lists
// them. A node may be killed and started again meanwhile from outside: its workstations move to
// another node. With CIRC_BENCH_KEEP=1 the schemas stay for
// comparing the nodes afterwards. --nodes K puts the workstations on the first K nodes only (1: all
// on one node, as a site that keeps a unit's workstations on one node).
// --silent-at SECONDS: the first workstation's connection runs through a relay that, from that
// second, holds it silent at its next commit with both ends open (a workstation lost to the
// network mid-save); prints the longest save of the other workstations before and after.
// --idle-seconds S: the sessions' bound on an idle transaction (0: none, the server's default).
// --kill-at-commit SECONDS: the first workstation's connection runs through a relay; from that
// second, and that many seconds after each start again, the server is killed (kill -9) the moment
// the relay has passed that workstation's next COMMIT on, before its answer, and started again.
// --fill-disk-at SECONDS [--free-disk-at SECONDS]: the server's data lies on a small file system of
// its own (a tmpfs: needs root), filled at that second but for a megabyte, and the room left inside
// the server's files taken by a table of ballast, so that the saves' tables take no more rows; the
// disk is freed again at the other second (the ballast stays); prints how many saves each message
// told and how many were stored after the disk was freed.
// --cut-node-at SECONDS [--rejoin-at SECONDS] (with --cluster): the last node used is cut off from
// the other two at that second (gmcast.isolate: it keeps answering its workstations but loses the
// primary component) and let back at the other; its workstations move to another node.
// --bill-runs R: the workstations save cash receipts without a pause, dated on the last day of the
// month being billed (of the next month once a save is refused as closed), while R months of the
// unit are billed one after another (the sources closed, then the run); prints each bill run's
// time, and checks that every receipt stored in a billed month is in its bill (none slipped in
// behind the closing).
#include <QMutex>
#include <QThread>
#include <atomic>
#include <limits>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "accounts/core/ReceiptPosting.h"
#include "billing/core/BillRun.h"
#include "common/core/ClosedDates.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/AgentStore.h"
#include "support/CutProxy.h"
#include "support/OwnServer.h"
#include "support/SavableAgent.h"
#include "support/SmallDisk.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

// A save left in doubt, as its workstation knows it, and what it was told of it afterwards.
struct Doubt {
  enum Kind { Agent, Posting, Reason } kind;
  QString identity;  // the agent's name, "line|day" of a posting, the reason's name
  enum Word { None, Stored, NotStored, Undecided } word = None;
};

// `text` without the words of a move to another node added to it (empty: the move alone).
QString withoutMove(const QString& text) {
  const int at = text.indexOf(kMovedToOtherServer.section("%1", 1).section("%2", 0, 0));
  if (at < 0) return text;
  const int from = text.lastIndexOf(kMovedToOtherServer.section("%1", 0, 0), at);
  return from <= 0 ? QString() : text.left(from);
}
std::atomic<int> g_moves{0};  // workstations told they moved to another node

QMutex g_doubtLock;
std::vector<Doubt> g_doubts;  // every save left in doubt, with the last word it was given
int g_wordsOfNoSave = 0;      // words on a save in doubt that no workstation knew of

// Messages are counted, not shown; the last one of each thread tells a refusal from a failure. A
// word on a save in doubt goes to the oldest of its thread's saves still waiting for one.
class QuietPlatform : public Platform {
 public:
  void message(const QString& told, Icon, const QString&) override {
    const QString text = withoutMove(told);
    if (text != told) ++g_moves;
    if (text.isEmpty()) return;
    last() = text;
    const Doubt::Word w = isWord(text, kDoubtfulSaveStored)      ? Doubt::Stored
                          : isWord(text, kDoubtfulSaveNotStored)   ? Doubt::NotStored
                          : isWord(text, kDoubtfulSaveUndecided)   ? Doubt::Undecided
                                                                   : Doubt::None;
    if (w == Doubt::None) return;
    QMutexLocker g(&g_doubtLock);
    std::vector<size_t>& mine = waiting();
    if (mine.empty()) {
      ++g_wordsOfNoSave;
      return;
    }
    g_doubts[mine.front()].word = w;
    if (w != Doubt::Undecided) mine.erase(mine.begin());
  }
  bool ask(const QString&, Icon, Buttons, const QString&) override { return true; }
  bool openExternal(const QString&) override { return false; }
  void endProgram() override {}
  QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  static QString& last() {
    thread_local QString text;
    return text;
  }
  // The thread's saves in doubt not yet told stored or not (their places in g_doubts).
  static std::vector<size_t>& waiting() {
    thread_local std::vector<size_t> places;
    return places;
  }
  static void noteDoubt(Doubt::Kind kind, const QString& identity) {
    QMutexLocker g(&g_doubtLock);
    g_doubts.push_back({kind, identity});
    waiting().push_back(g_doubts.size() - 1);
  }

 private:
  // `text` is `message` with the save's number (or none) in it.
  static bool isWord(const QString& text, const QString& message) {
    return text.startsWith(message.section("%1", 0, 0)) && text.endsWith(message.section("%1", 1));
  }
};

// The program's own words on a save that failed (the server's may follow below them); any other
// text is the server's or the driver's.
bool programsWords(const QString& told) {
  const QString text = told.section(kServerSaid, 0, 0);
  const auto isWord = [&](const QString& message) {
    return text.startsWith(message.section("%1", 0, 0)) && text.endsWith(message.section("%1", -1));
  };
  for (const QString& m : {kConnectionLostInSave, kSaveInDoubt, kServerNotReached, kServerNotAnswering,
                           kServerNotAnsweringInSave, kSaveRowsBusy, kSaveMetSameKey, kServerNotReady,
                           kSaveEndedByServer, kPartRolledBack, kServerDiskFull, kServerTableFull,
                           kServerStatementLimit, kServerReadOnly, kServerCutOff, kConnectionLost, kValueRefused,
                           kOlderSchema})
    if (isWord(m)) return true;
  return text == "number series missing";
}

// How many failures each message told (its first line), over every kind of save.
QMutex g_wordsLock;
QMap<QString, int> g_words;
void countWords(const QString& text) {
  QMutexLocker g(&g_wordsLock);
  ++g_words[text.section("\r\n", 0, 0).trimmed()];
}

struct Tally {
  std::atomic<int> stored{0}, refused{0}, failed{0}, doubt{0}, gaveUp{0}, raw{0};
  // A failure whose commit lost its answer and could not be told stored or not.
  void fail(const QString& told) {
    const QString text = withoutMove(told);
    countWords(text);
    ++(text == kSaveInDoubt ? doubt : failed);
    // Refused after the last try: the server ended it, or other saves kept its rows busy.
    if (text == kSaveEndedByServer || text == kSaveRowsBusy || text == kSaveMetSameKey) ++gaveUp;
    if (!programsWords(text)) ++raw;
    QMutexLocker g(&lock);
    if (firstFailure.isEmpty()) firstFailure = text;
    if (!programsWords(text) && firstRaw.isEmpty()) firstRaw = text;
  }
  QMutex lock;
  QString firstFailure;  // shown after the figures: why saves failed
  QString firstRaw;      // the first failure told in words not the program's
};

// The longest single save that ended before the first workstation was held silent, and after.
struct Longest {
  std::atomic<qint64> before{0}, during{0};
  void note(qint64 ms, bool held) {
    std::atomic<qint64>& m = held ? during : before;
    for (qint64 was = m.load(); ms > was && !m.compare_exchange_weak(was, ms);) {
    }
  }
};

int billUnderReceipts(const QStringList& args, const QString& info, bench::BenchDatabase& bdb, int workstations);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int workstations = bench::argValue(args, "--workstations", 8);
  const int seconds = bench::argValue(args, "--seconds", 0);
  const int saves = seconds > 0 ? std::numeric_limits<int>::max() : std::min(bench::argValue(args, "--saves", 50), 300);
  const int unitAgents = bench::argValue(args, "--agents", 0);
  const int killAt = bench::argValue(args, "--kill-at", -1);
  const int silentAt = bench::argValue(args, "--silent-at", -1);
  const int killAtCommit = bench::argValue(args, "--kill-at-commit", -1);
  const int idleSeconds = bench::argValue(args, "--idle-seconds", ConnectParams{}.idleTransactionSeconds);
  const int billRuns = bench::argValue(args, "--bill-runs", 0);
  const int fillDiskAt = bench::argValue(args, "--fill-disk-at", -1);
  const int freeDiskAt = bench::argValue(args, "--free-disk-at", -1);
  const int cutNodeAt = bench::argValue(args, "--cut-node-at", -1);
  const int rejoinAt = bench::argValue(args, "--rejoin-at", -1);
  const bool fast = args.contains("--fast");
  const int clusterAt = args.indexOf("--cluster");
  const QString clusterDir = clusterAt >= 0 && clusterAt + 1 < args.size() ? args[clusterAt + 1] : QString();
  if (clusterAt >= 0 &&
      (clusterDir.isEmpty() || killAt >= 0 || fast || silentAt >= 0 || billRuns > 0 || killAtCommit >= 0)) {
    std::fprintf(stderr, "--cluster takes the cluster's folder, and goes without --kill-at, --fast, --silent-at,"
                         " --kill-at-commit and --bill-runs\n");
    return 2;
  }
  if (billRuns > 0 && (killAt >= 0 || silentAt >= 0 || killAtCommit >= 0)) {
    std::fprintf(stderr, "--bill-runs goes without --kill-at, --silent-at and --kill-at-commit\n");
    return 2;
  }
  if (killAtCommit >= 0 && (killAt >= 0 || silentAt >= 0)) {
    std::fprintf(stderr, "--kill-at-commit goes without --kill-at and --silent-at\n");
    return 2;
  }
  if (fillDiskAt >= 0 && (clusterAt >= 0 || billRuns > 0 || killAt >= 0 || killAtCommit >= 0)) {
    std::fprintf(stderr, "--fill-disk-at goes without --cluster, --bill-runs, --kill-at and --kill-at-commit\n");
    return 2;
  }
  if (cutNodeAt >= 0 && clusterAt < 0) {
    std::fprintf(stderr, "--cut-node-at goes with --cluster\n");
    return 2;
  }

  QuietPlatform platform;
  setPlatform(&platform);
  // Room for the server's files and a few minutes of saves; the rest is filled at --fill-disk-at.
  std::unique_ptr<test::SmallDisk> disk;
  if (fillDiskAt >= 0) {
    disk = std::make_unique<test::SmallDisk>(512);
    if (!disk->mounted()) {
      std::fprintf(stderr, "%s\n", qPrintable(disk->failure()));
      return 1;
    }
  }
  test::OwnServer server(fast, disk ? disk->path() : QString());
  QStringList nodes;
  if (clusterDir.isEmpty()) {
    if (!server.start()) {
      std::fprintf(stderr, "the server did not start\n");
      return 1;
    }
    nodes << server.info();
  } else {
    nodes = bench::clusterNodes(clusterDir).mid(0, std::clamp(bench::argValue(args, "--nodes", 3), 1, 3));
  }
  bench::BenchDatabase bdb(nodes.first());
  if (billRuns > 0) {
    const int failed = billUnderReceipts(args, nodes.first(), bdb, workstations);
    setPlatform(nullptr);
    return failed;
  }
  const ConnectParams params = bench::serverParams(nodes.first(), bdb.circDb);
  bdb.db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('AGENT_U01', 'AG00001'),"
                " ('AMDR_DOZ', 'AR0001'), (?, 'AM000001')",
                {amendmentSeriesKey("ZAV", "U01")});
  if (unitAgents > 0) {
    Db gen("stress_generation");
    bench::openForGeneration(gen, nodes.first(), bdb.circDb);
    QElapsedTimer fill;
    fill.start();
    bench::generate(gen, bdb.circDb, unitAgents, unitAgents * 40);
    bench::generateAgentPlaces(gen, bdb.circDb, unitAgents);
    std::printf("unit of %d agents generated in %.1f s\n", unitAgents, fill.nsecsElapsed() / 1e9);
  }
  // The masters the saved agents' lines name (a generated unit holds them already).
  test::storeSavableAgentsMasters(bdb.db(), bdb.circDb);
  // What the unit held before: the counts below are of the rows the workstations added.
  const auto count = [&](const char* table) {
    return bdb.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
  };
  const int agentsBefore = count("circ_agmaster"), amendmentsBefore = count("amendment");
  const QDate firstDay(2012, 4, 1);
  ctx().FinFrom = firstDay;
  ctx().FinTo = firstDay.addYears(1).addDays(-1);

  // The first workstation's connection through a relay that can hold it silent, or kill the server
  // at its commit.
  std::unique_ptr<test::CutProxy> relay;
  if (silentAt >= 0 || killAtCommit >= 0) relay = std::make_unique<test::CutProxy>(nodes.first());
  std::atomic_bool held{false};
  Longest longest;

  Tally agents, postings, reasons;
  std::atomic<qint64> saveNanos{0};
  QMutex lock;
  QMap<QString, int> postedPerLine;  // copies reported posted, per line
  // Every posting reported stored: its line, day and the number it was given.
  QList<QVariantList> posted;
  std::vector<QThread*> threads;
  std::atomic<int> rounds{0};
  QElapsedTimer clock;
  for (int n = 1; n <= workstations; ++n) {
    threads.push_back(QThread::create([&, n] {
      Db conn(QString("stress_%1").arg(n));
      try {
        ConnectParams p = n == 1 && relay ? relay->params(bdb.circDb)
                                          : bench::serverParams(nodes[(n - 1) % nodes.size()], bdb.circDb);
        p.idleTransactionSeconds = idleSeconds;
        // A workstation of a cluster knows its other nodes, as an installation lists them.
        if (!clusterDir.isEmpty())
          for (const QString& info : bench::clusterNodes(clusterDir))
            if (info != nodes[(n - 1) % nodes.size()]) {
              const ConnectParams o = bench::serverParams(info, bdb.circDb);
              p.otherServers << OtherServer{o.server, o.port, o.user, o.password};
            }
        conn.open(p);
      } catch (const DbError&) {
        return;
      }
      Db::ThreadConnection own(conn);
      QElapsedTimer saveClock, one;
      // A save counts as before the hold when it ended before the hold began.
      auto timed = [&](const std::function<void()>& save) {
        one.start();
        save();
        if (n != 1 || silentAt < 0) longest.note(one.elapsed(), held);
      };
      // A clerk whose server is gone tries again a little later, not at once.
      auto pauseWhenDown = [&] {
        if (!conn.isOpen()) QThread::msleep(300);
      };
      for (int i = 0; i < saves; ++i) {
        if (seconds > 0 && clock.elapsed() >= seconds * 1000LL) break;
        ++rounds;
        saveClock.start();
        // A new agent; every fifth code is shared by all workstations.
        AgentRecord a = test::savableAgent(QString("AGENT %1-%2").arg(n).arg(i),
                                           i % 5 == 0 ? QString("S%1").arg(i) : QString("W%1-%2").arg(n).arg(i));
        QuietPlatform::last().clear();
        timed([&] {
          if (saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok) ++agents.stored;
          else if (QuietPlatform::last().contains("Already Exists")) ++agents.refused;
          else {
            agents.fail(QuietPlatform::last());
            if (QuietPlatform::last() == kSaveInDoubt) QuietPlatform::noteDoubt(Doubt::Agent, a.name);
          }
        });

        // One more copy on the workstation's own line, on a day of its own (a line a year).
        CopyChange c;
        const QString lineCode = i < 365 ? QString("L%1").arg(n) : QString("L%1Y%2").arg(n).arg(i / 365);
        c.line = CopyLine{lineCode, QString("S%1").arg(n), "CP00000001", defaultSubCode("L"), ""};
        c.date = firstDay.addDays(i % 365);
        c.plus = 1;
        {
          QMutexLocker g(&lock);
          postedPerLine.insert(lineCode, postedPerLine.value(lineCode));  // a line tried, even if nothing posts
        }
        timed([&] {
          try {
            const PostedChange done = postCopyChange(conn, c, workingCopiesScope());
            ++postings.stored;
            QMutexLocker g(&lock);
            ++postedPerLine[lineCode];
            posted << QVariantList{c.line.agentCode, c.date, done.code};
          } catch (const DbError& e) {
            postings.fail(e.text());
            if (e.text() == kSaveInDoubt)
              QuietPlatform::noteDoubt(Doubt::Posting, c.line.agentCode + "|" + c.date.toString(Qt::ISODate));
          } catch (const NumberSeriesMissing&) {
            postings.fail("number series missing");
          }
        });

        // An amendment reason of a name every workstation saves.
        NewRow r;
        r.table = qualified(bdb.circDb, "circ_amd_reason");
        r.seriesKey = "AMDR_DOZ";
        const QString name = QString("REASON %1").arg(i);
        r.duplicateSql = "SELECT 1 FROM " + r.table + " WHERE unit_code = ? AND reason_name = ?";
        r.duplicateParams = {"U01", name};
        r.values = [&](const QString& code) {
          return ColumnValues{{"unit_code", "U01"}, {"reason_id", code}, {"reason_name", name}};
        };
        timed([&] {
          try {
            storeNewRow(conn, WorkSession::current(), r);
            ++reasons.stored;
          } catch (const DuplicateFound&) {
            ++reasons.refused;
          } catch (const DbError& e) {
            if (e.isDuplicateKey()) ++reasons.refused;
            else reasons.fail(e.text());
            if (e.text() == kSaveInDoubt) QuietPlatform::noteDoubt(Doubt::Reason, name);
          } catch (const NumberSeriesMissing&) {
            reasons.fail("number series missing");
          }
        });
        saveNanos += saveClock.nsecsElapsed();
        pauseWhenDown();
      }
      // The word on a save still in doubt comes with the next statement, once the server is back.
      QElapsedTimer waitForServer;
      waitForServer.start();
      while (!QuietPlatform::waiting().empty() && waitForServer.elapsed() < 60000) {
        try {
          Transaction::run(conn, [&](Transaction& tx) { tx.commit(); });
        } catch (const DbError&) {
        }
        if (!QuietPlatform::waiting().empty()) QThread::msleep(500);
      }
    }));
  }
  clock.start();
  for (QThread* t : threads) t->start();
  const auto anyRunning = [&] {
    return std::any_of(threads.begin(), threads.end(), [](QThread* t) { return t->isRunning(); });
  };
  if (killAt >= 0) {
    while (clock.elapsed() < killAt * 1000LL && anyRunning()) QThread::msleep(20);
    server.kill();
    const bool killed = server.start();
    std::printf("server killed at %.1f s and %s\n", clock.elapsed() / 1000.0,
                killed ? "started again" : "NOT started again");
  }
  if (killAtCommit >= 0) {
    relay->setAtCommit([&] { server.kill(); });
    int kills = 0, startsFailed = 0;
    for (qint64 next = killAtCommit * 1000LL; anyRunning();) {
      while (clock.elapsed() < next && anyRunning()) QThread::msleep(20);
      const int cutsBefore = relay->cuts();
      relay->setMode(test::CutProxy::Mode::CallAtCommit);
      while (relay->cuts() == cutsBefore && anyRunning()) QThread::msleep(2);
      if (relay->cuts() == cutsBefore) break;
      ++kills;
      if (!server.start()) ++startsFailed;
      next = clock.elapsed() + killAtCommit * 1000LL;
    }
    relay->setMode(test::CutProxy::Mode::Pass);
    std::printf("server killed %d times at the first workstation's COMMIT (every %d s), started again%s\n", kills,
                killAtCommit, startsFailed > 0 ? qPrintable(QString(" (%1 starts FAILED)").arg(startsFailed)) : "");
  }
  // Stored saves of every kind so far.
  const auto storedSoFar = [&] { return agents.stored.load() + postings.stored.load() + reasons.stored.load(); };
  int storedBeforeFree = -1;
  if (disk) {
    while (clock.elapsed() < fillDiskAt * 1000LL && anyRunning()) QThread::msleep(20);
    const bool filled = disk->fill(1 << 20);
    // Another writer (a report's tables, another schema) takes the room the server's files still
    // had inside them.
    qint64 ballast = 0;
    try {
      Db other("stress_ballast");
      other.open(params);
      other.exec("CREATE TABLE stress_ballast (id BIGINT PRIMARY KEY, s VARCHAR(255)) ENGINE=InnoDB");
      for (const int batch : {10000, 1000, 100, 10, 1})
        for (;;) {
          try {
            other.exec(QString("INSERT INTO stress_ballast SELECT seq, REPEAT('x', 200) FROM seq_%1_to_%2")
                           .arg(ballast + 1)
                           .arg(ballast + batch));
            ballast += batch;
          } catch (const DbError&) {
            break;
          }
        }
    } catch (const DbError& e) {
      std::printf("the ballast failed: %s\n", qPrintable(e.text()));
    }
    std::printf("disk %s at %.1f s, and %lld rows of ballast until the server had no room (%d saves stored so far)\n",
                filled ? "filled but 1 MB" : "NOT filled", clock.elapsed() / 1000.0, ballast, storedSoFar());
    if (freeDiskAt >= 0) {
      while (clock.elapsed() < freeDiskAt * 1000LL && anyRunning()) QThread::msleep(20);
      disk->free();
      storedBeforeFree = storedSoFar();
      std::printf("disk freed at %.1f s (%d saves stored so far)\n", clock.elapsed() / 1000.0, storedBeforeFree);
    }
  }
  int cutNode = 0;
  if (cutNodeAt >= 0) {
    cutNode = int(nodes.size());
    const auto isolate = [&](bool on) {
      Db node("stress_isolate");
      node.open(bench::serverParams(nodes.last(), "mysql"));
      node.exec(QString("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=%1'").arg(on ? 1 : 0));
    };
    while (clock.elapsed() < cutNodeAt * 1000LL && anyRunning()) QThread::msleep(20);
    isolate(true);
    std::printf("node%d cut off from the others at %.1f s (%d saves stored so far)\n", cutNode, clock.elapsed() / 1000.0,
                storedSoFar());
    if (rejoinAt >= 0) {
      while (clock.elapsed() < rejoinAt * 1000LL && anyRunning()) QThread::msleep(20);
      isolate(false);
      std::printf("node%d let back at %.1f s (%d saves stored so far)\n", cutNode, clock.elapsed() / 1000.0,
                  storedSoFar());
    }
  }
  double heldAtSeconds = -1;
  if (relay && silentAt >= 0) {
    while (clock.elapsed() < silentAt * 1000LL && anyRunning()) QThread::msleep(20);
    relay->setMode(test::CutProxy::Mode::HoldAtCommit);
    while (relay->cuts() == 0 && anyRunning()) QThread::msleep(5);
    if (relay->cuts() > 0) {
      held = true;
      heldAtSeconds = clock.elapsed() / 1000.0;
    }
  }
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  // The run ends here: the checks after it read the whole unit and do not count.
  const qint64 runMs = clock.elapsed();

  Db check("stress_check");
  check.open(params);
  const int agentRows = check.scalar("SELECT COUNT(*) FROM circ_agmaster").toInt() - agentsBefore;
  const int amendmentRows = check.scalar("SELECT COUNT(*) FROM amendment").toInt() - amendmentsBefore;
  const int reasonRows = check.scalar("SELECT COUNT(*) FROM circ_amd_reason").toInt();
  int copiesShort = 0;
  for (auto p = postedPerLine.cbegin(); p != postedPerLine.cend(); ++p) {
    const int stored =
        check.scalar("SELECT COALESCE(SUM(agent_current_copy), 0) FROM circ_ag_copy WHERE agent_code = ?", {p.key()})
            .toInt();
    copiesShort += std::max(0, p.value() - stored);
  }
  // A posting stored twice: two rows of one line and day (each posting adds a copy on a day of
  // its own), or a line whose running copies are not its rows' count.
  const int copiesOver =
      check
          .scalar("SELECT COALESCE(SUM(c - 1), 0) FROM (SELECT COUNT(*) c FROM amendment WHERE amendment_agent_code"
                  " LIKE 'L%' GROUP BY amendment_agent_code, amendment_date) d")
          .toInt() +
      check
          .scalar("SELECT COUNT(*) FROM circ_ag_copy c WHERE c.agent_code LIKE 'L%' AND c.agent_current_copy <>"
                  " (SELECT COUNT(*) FROM amendment a WHERE a.amendment_agent_code = c.agent_code)")
          .toInt();
  std::printf("%d workstations x %d rounds%s%s, %s %s, %.1f s\n", workstations, rounds.load() / workstations,
              unitAgents > 0 ? qPrintable(QString(" into a unit of %1 agents").arg(unitAgents)) : "",
              killAt >= 0 ? ", server killed once" : killAtCommit >= 0 ? ", server killed at commits" : "", fast ? "fast (not durable)" : "durable",
              clusterDir.isEmpty() ? "server" : "cluster",
              runMs / 1000.0);
  // "kept": rows found beyond those reported stored (saves reported failed or in doubt that the
  // server had stored); saving those again would double them.
  // "given up": failed after every try (the server ended the save, other saves kept its rows busy
  // or took its key meanwhile); "raw": failed with a text that is not the program's own.
  std::printf("%-18s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "", "stored", "refused", "failed", "given up", "raw",
              "in doubt", "found", "lost", "kept");
  auto line = [](const char* what, const Tally& t, int found) {
    std::printf("%-18s %8d %8d %8d %8d %8d %8d %8d %8d %8d\n", what, t.stored.load(), t.refused.load(),
                t.failed.load(), t.gaveUp.load(), t.raw.load(), t.doubt.load(), found,
                std::max(0, t.stored.load() - found), std::max(0, found - t.stored.load()));
    if (!t.firstFailure.isEmpty()) std::printf("  first failure: %s\n", qPrintable(t.firstFailure));
    if (!t.firstRaw.isEmpty()) std::printf("  first failure in words not the program's: %s\n", qPrintable(t.firstRaw));
  };
  line("agents", agents, agentRows);
  line("copy postings", postings, amendmentRows);
  line("amendment reasons", reasons, reasonRows);
  // A save stored twice: an agent name, a reason name or a copy more than once.
  const int agentsDoubled =
      check.scalar("SELECT COALESCE(SUM(c - 1), 0) FROM (SELECT COUNT(*) c FROM circ_agmaster GROUP BY agent_name) d")
          .toInt();
  const int reasonsDoubled =
      check
          .scalar("SELECT COALESCE(SUM(c - 1), 0) FROM (SELECT COUNT(*) c FROM circ_amd_reason"
                  " GROUP BY unit_code, reason_name) d")
          .toInt();
  std::printf("copies reported posted but missing from the lines: %d\n", copiesShort);
  // Which postings reported stored are missing, and who holds their numbers: a number taken by two
  // saves at once shows here as a posting of another line.
  check.exec("CREATE TEMPORARY TABLE reported (line VARCHAR(20), day DATE, code VARCHAR(20))");
  bench::insertRows(check, "INSERT INTO reported (line, day, code)", 3, int(posted.size()), [&](int i) { return posted[i]; });
  QSqlQuery lost = check.query(
      "SELECT r.line, r.day, r.code, h.amendment_agent_code, h.amendment_date FROM reported r"
      " LEFT JOIN amendment h ON h.unit_code = 'U01' AND h.amendment_product_code = 'ZAV' AND h.amendment_code = r.code"
      " WHERE NOT EXISTS (SELECT 1 FROM amendment a WHERE a.unit_code = 'U01' AND a.amendment_product_code = 'ZAV'"
      " AND a.amendment_agent_code = r.line AND a.amendment_date = r.day)"
      " ORDER BY r.line, r.day");
  int lostPostings = 0;
  while (lost.next()) {
    ++lostPostings;
    std::printf("  lost: line %s, %s, number %s%s\n", qPrintable(lost.value(0).toString()),
                qPrintable(lost.value(1).toDate().toString(Qt::ISODate)), qPrintable(lost.value(2).toString()),
                lost.value(3).isNull() ? ""
                                       : qPrintable(QString(", which line %1's posting of %2 holds")
                                                        .arg(lost.value(3).toString(),
                                                             lost.value(4).toDate().toString(Qt::ISODate))));
  }
  const int tried = rounds.load();
  std::printf("saves tried %d of each kind (%d in all) on %s; doubled: agents %d, copies %d, reasons %d\n", tried,
              3 * tried,
              clusterDir.isEmpty() ? "one server"
                                   : qPrintable(QString("a cluster, workstations on %1 of its nodes").arg(nodes.size())),
              agentsDoubled,
              copiesOver, reasonsDoubled);

  // Each word on a save in doubt against what the server holds. A reason's name is saved by every
  // workstation, so only its word "stored" can be checked.
  int toldStored = 0, toldNotStored = 0, undecided = 0, untold = 0, untrue = 0;
  for (const Doubt& d : g_doubts) {
    bool found = false;
    switch (d.kind) {
      case Doubt::Agent:
        found = check.scalar("SELECT 1 FROM circ_agmaster WHERE agent_name = ?", {d.identity}).isValid();
        break;
      case Doubt::Posting:
        found = check
                    .scalar("SELECT 1 FROM amendment WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV'"
                            " AND amendment_agent_code = ? AND amendment_date = ?",
                            {d.identity.section('|', 0, 0), QDate::fromString(d.identity.section('|', 1), Qt::ISODate)})
                    .isValid();
        break;
      case Doubt::Reason:
        found = check.scalar("SELECT 1 FROM circ_amd_reason WHERE reason_name = ?", {d.identity}).isValid();
        break;
    }
    switch (d.word) {
      case Doubt::Stored:
        ++toldStored;
        if (!found) ++untrue;
        break;
      case Doubt::NotStored:
        ++toldNotStored;
        if (found && d.kind != Doubt::Reason) ++untrue;
        break;
      case Doubt::Undecided:
        ++undecided;
        break;
      case Doubt::None:
        ++untold;
        break;
    }
  }
  std::printf("saves in doubt %zu: told stored %d, told not stored %d, still undecided %d, never told %d;"
              " words untrue: %d; words on no save: %d\n",
              g_doubts.size(), toldStored, toldNotStored, undecided, untold, untrue, g_wordsOfNoSave);
  if (silentAt >= 0)
    std::printf("first workstation held silent at its commit at %.1f s (idle bound %d s): the other workstations'"
                " longest save before %.1f s, after %.1f s\n",
                heldAtSeconds, idleSeconds, longest.before / 1000.0, longest.during / 1000.0);
  if (!clusterDir.isEmpty()) std::printf("moves to another node told: %d\n", g_moves.load());
  if (storedBeforeFree >= 0) std::printf("saves stored after the disk was freed: %d\n", storedSoFar() - storedBeforeFree);
  if (!g_words.isEmpty()) {
    std::printf("failures by the words told (their first line):\n");
    for (auto w = g_words.cbegin(); w != g_words.cend(); ++w) std::printf("  %6d  %s\n", w.value(), qPrintable(w.key()));
  }
  std::printf("time per save %.1f ms (a workstation's wait), %.2f ms of the run's time; conflicts retried as"
              " deadlocks %ld\n",
              saveNanos.load() / 1e6 / (3.0 * tried), runMs / (3.0 * tried), Transaction::runsAgain());
  setPlatform(nullptr);
  const bool lostAny = agentRows < agents.stored || amendmentRows < postings.stored || reasonRows < reasons.stored ||
                       copiesShort > 0 || lostPostings > 0;
  const bool doubled = agentsDoubled > 0 || copiesOver > 0 || reasonsDoubled > 0;
  return lostAny || doubled || untrue > 0 ? 1 : 0;
}

namespace {

// The unit billed month after month while cashiers save receipts without a pause.
int billUnderReceipts(const QStringList& args, const QString& info, bench::BenchDatabase& bdb, int workstations) {
  const int runs = bench::argValue(args, "--bill-runs", 5);
  const int agents = std::max(100, bench::argValue(args, "--agents", 2000));
  const QDate firstMonth(2012, 11, 1);
  Db& db = bdb.db();
  {
    Db gen("stress_generation");
    bench::openForGeneration(gen, info, bdb.circDb);
    QElapsedTimer fill;
    fill.start();
    bench::generate(gen, bdb.circDb, agents, agents * 40);
    bench::generateBillInputs(gen, bdb.circDb, agents, firstMonth, firstMonth.addMonths(runs).addDays(-1));
    std::printf("unit of %d agents with %d months of bill inputs generated in %.1f s\n", agents, runs,
                fill.nsecsElapsed() / 1e9);
  }
  // The cash receipts' series and the accounts they post to.
  const QString accDb = bdb.extraSchema("accounts");
  ctx().AccDb = accDb;
  ctx().FinFrom = QDate(2012, 4, 1);
  ctx().FinTo = QDate(2013, 3, 31);
  db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_CREC_U01', 'ZR000001'), ('ZAV_CIR_U01', 'ZL000001')");
  db.exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
          " (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code) VALUES ('ZQ', '120100000000001', 'CIRC',"
          " 'LED', 'ZAV')");

  std::atomic_int month{0};  // the month being billed, from the first
  std::atomic_bool stop{false};
  std::atomic<int> stored{0}, refused{0}, failed{0};
  QMutex lock;
  QString firstFailure;
  std::vector<QThread*> threads;
  for (int n = 1; n <= workstations; ++n) {
    threads.push_back(QThread::create([&, n] {
      Db conn(QString("cashier_%1").arg(n));
      try {
        conn.open(bench::serverParams(info, bdb.circDb));
      } catch (const DbError&) {
        return;
      }
      Db::ThreadConnection own(conn);
      // The month the cashier enters receipts for: the one being billed, or the next once it is
      // closed (refused on its last day).
      int mine = 0;
      for (int i = 0; !stop; ++i) {
        const int a = 1 + (n * 7919 + i * 104729) % agents;
        mine = std::max(mine, month.load());
        NewReceipt r;
        r.date = firstMonth.addMonths(mine + 1).addDays(-1);
        r.agentCode = QString("A%1").arg(a, 5, 10, QChar('0'));
        r.agentSerial = QString("S%1").arg(a, 5, 10, QChar('0'));
        r.lines.push_back({"ZAV", Money::parse("10.00")});
        r.total = Money::parse("10.00");
        try {
          ReceiptPosting::inTransaction(conn, [&] {
            ReceiptPosting(conn, PostingScope::of(WorkingYear::current(), WorkSession::current())).save(r);
          });
          ++stored;
        } catch (const ReceiptRefused&) {
          ++refused;
          mine = std::min(mine + 1, runs);
        } catch (const DbError& e) {
          ++failed;
          QMutexLocker g(&lock);
          if (firstFailure.isEmpty()) firstFailure = e.text();
        }
      }
    }));
  }
  for (QThread* t : threads) t->start();
  const BillRules rules = BillRules::forWorkingProduct("ZAV");
  std::vector<double> seconds;
  int missed = 0, runsFailed = 0;
  for (int m = 0; m < runs; ++m) {
    month = m;
    // The cashiers are at it on the month's last day before its bill runs.
    QThread::msleep(1500);
    const QDate from = firstMonth.addMonths(m), to = from.addMonths(1).addDays(-1);
    BillRequest req = BillRequest::fromContext(ctx());
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {"ZAV"};
    req.workingProduct = "ZAV";
    QElapsedTimer t;
    t.start();
    qint64 closingMs = 0;
    try {
      BillRun run(db, req, rules);
      if (const BillRefusal no = run.check()) throw DbError(no.text);
      run.finalizeSources();
      closingMs = t.elapsed();
      run.run();
    } catch (const DbError& e) {
      ++runsFailed;
      std::printf("bill run of %s FAILED after %.1f s: %s\n", qPrintable(from.toString("MMM yyyy")), t.elapsed() / 1000.0,
                  qPrintable(e.text()));
      continue;
    } catch (const BillRunError& e) {
      ++runsFailed;
      std::printf("bill run of %s FAILED after %.1f s: %s\n", qPrintable(from.toString("MMM yyyy")), t.elapsed() / 1000.0,
                  qPrintable(e.text()));
      continue;
    }
    seconds.push_back(t.elapsed() / 1000.0);
    // Every receipt of the month stored for a billed agent is a line of that agent's bill.
    const int receipts = db.scalar("SELECT COUNT(*) FROM circ_receipt WHERE unit_code = 'U01' AND rec_product_code = 'ZAV'"
                                   " AND rec_date BETWEEN ? AND ? AND rec_cancel_flag = 0",
                                   {from, to})
                             .toInt();
    const int outside = db.scalar("SELECT COUNT(*) FROM circ_receipt r WHERE r.unit_code = 'U01'"
                                  " AND r.rec_product_code = 'ZAV' AND r.rec_date BETWEEN ? AND ? AND r.rec_cancel_flag = 0"
                                  " AND EXISTS (SELECT 1 FROM zav_billdetails b WHERE b.unit_code = 'U01'"
                                  " AND b.bill_agent_code = r.rec_agent_code AND b.bill_date BETWEEN ? AND ?)"
                                  " AND NOT EXISTS (SELECT 1 FROM zav_billdetails b WHERE b.unit_code = 'U01'"
                                  " AND b.bill_agent_code = r.rec_agent_code AND b.bill_rec_no = r.rec_no"
                                  " AND b.bill_date BETWEEN ? AND ?)",
                                  {from, to, from, to, from, to})
                            .toInt();
    missed += outside;
    std::printf("bill run of %s, %d workstations saving receipts: %.1f s (the sources closed in %.1f s); the month's"
                " receipts %d, not in their bills %d\n",
                qPrintable(from.toString("MMM yyyy")), workstations, seconds.back(), closingMs / 1000.0, receipts, outside);
  }
  stop = true;
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  std::sort(seconds.begin(), seconds.end());
  if (!seconds.empty())
    std::printf("%d bill runs under nonstop receipts of %d workstations: fastest %.1f s, median %.1f s, slowest %.1f s\n",
                int(seconds.size()), workstations, seconds.front(), seconds[seconds.size() / 2], seconds.back());
  std::printf("receipts saved %d, refused (their day closed) %d, failed %d%s%s\n", stored.load(), refused.load(),
              failed.load(), firstFailure.isEmpty() ? "" : ", first failure: ", qPrintable(firstFailure));
  return runsFailed > 0 || missed > 0 || failed > 0 ? 1 : 0;
}

}  // namespace

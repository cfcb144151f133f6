// Workstations saving at once on a server of the program's own kind, started here for the run:
// each of N workstations makes M rounds of saves: a new agent (some codes shared between the
// workstations, so some saves are refused), a copy posting on a line of its own, and a new
// amendment reason (the same names on every workstation: one stores, the others are refused).
// Optionally the server is killed (kill -9) at a given second and started again while the
// workstations go on. Prints, per kind, the saves tried, reported stored, refused and failed, and
// what the server holds afterwards: nothing reported stored may be missing, nothing stored twice;
// then the time per save and how many transactions were run again after a deadlock. A copy
// posting reported stored but missing is named with the posting that holds its number now.
//   stress_saves [--workstations N] [--saves M | --seconds S] [--agents A] [--kill-at SECONDS] [--fast]
//                [--cluster DIR [--nodes K]]
// --seconds S: each workstation saves round after round for S seconds in place of M rounds.
// --agents A saves into a unit that already holds A agents with a year of their copies (forty
// amendments an agent, with their spans); without it the unit starts empty.
// --fast starts the server without its durable settings, to show what they protect.
// --cluster DIR uses the running cluster of scripts/db-cluster.sh in DIR in place of a server of
// its own: the workstations take turns between its three nodes (a conflict between nodes comes
// back as a deadlock at commit). A node may be killed and started again meanwhile from outside:
// its workstations' saves fail until it is back. With CIRC_BENCH_KEEP=1 the schemas stay for
// comparing the nodes afterwards. --nodes K puts the workstations on the first K nodes only (1: all
// on one node, as a site that keeps a unit's workstations on one node).
#include <QMutex>
#include <QThread>
#include <atomic>
#include <limits>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/AgentStore.h"
#include "support/OwnServer.h"

using namespace circ;

namespace {

// Messages are counted, not shown; the last one of each thread tells a refusal from a failure.
class QuietPlatform : public Platform {
 public:
  void message(const QString& text, Icon, const QString&) override { last() = text; }
  bool ask(const QString&, Icon, Buttons, const QString&) override { return true; }
  bool openExternal(const QString&) override { return false; }
  void endProgram() override {}
  QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  static QString& last() {
    thread_local QString text;
    return text;
  }
};

// A failure the program shows in words of its own; anything else is the server's or the
// driver's raw text.
bool ownWords(const QString& text) {
  for (const QString& own : {kConnectionLostInSave, kPartRolledBack, kSaveEndedByServer, kSaveInDoubt,
                             kServerNotReached, QString("number series missing")})
    if (text == own) return true;
  return text.startsWith(kServerNotAnswering.left(kServerNotAnswering.indexOf("%1")));
}

struct Tally {
  std::atomic<int> stored{0}, refused{0}, failed{0}, doubt{0}, gaveUp{0}, raw{0};
  // A failure whose commit lost its answer and could not be told stored or not.
  void fail(const QString& text) {
    ++(text == kSaveInDoubt ? doubt : failed);
    if (text == kSaveEndedByServer) ++gaveUp;
    if (!ownWords(text)) ++raw;
    QMutexLocker g(&lock);
    if (firstFailure.isEmpty()) firstFailure = text;
  }
  QMutex lock;
  QString firstFailure;  // shown after the figures: why saves failed
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int workstations = bench::argValue(args, "--workstations", 8);
  const int seconds = bench::argValue(args, "--seconds", 0);
  const int saves = seconds > 0 ? std::numeric_limits<int>::max() : std::min(bench::argValue(args, "--saves", 50), 300);
  const int unitAgents = bench::argValue(args, "--agents", 0);
  const int killAt = bench::argValue(args, "--kill-at", -1);
  const bool fast = args.contains("--fast");
  const int clusterAt = args.indexOf("--cluster");
  const QString clusterDir = clusterAt >= 0 && clusterAt + 1 < args.size() ? args[clusterAt + 1] : QString();
  if (clusterAt >= 0 && (clusterDir.isEmpty() || killAt >= 0 || fast)) {
    std::fprintf(stderr, "--cluster takes the cluster's folder, and goes without --kill-at and --fast\n");
    return 2;
  }

  QuietPlatform platform;
  setPlatform(&platform);
  test::OwnServer server(fast);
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
  // What the unit held before: the counts below are of the rows the workstations added.
  const auto count = [&](const char* table) {
    return bdb.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
  };
  const int agentsBefore = count("circ_agmaster"), amendmentsBefore = count("amendment");
  const QDate firstDay(2012, 4, 1);
  ctx().FinFrom = firstDay;
  ctx().FinTo = firstDay.addYears(1).addDays(-1);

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
        conn.open(bench::serverParams(nodes[(n - 1) % nodes.size()], bdb.circDb));
      } catch (const DbError&) {
        return;
      }
      Db::ThreadConnection own(conn);
      QElapsedTimer saveClock;
      for (int i = 0; i < saves; ++i) {
        if (seconds > 0 && clock.elapsed() >= seconds * 1000LL) break;
        ++rounds;
        saveClock.start();
        // A new agent; every fifth code is shared by all workstations.
        AgentRecord a;
        a.name = QString("AGENT %1-%2").arg(n).arg(i);
        a.location = "KOCHI";
        AgentLine l;
        l.agentCode = i % 5 == 0 ? QString("S%1").arg(i) : QString("W%1-%2").arg(n).arg(i);
        l.productCode = "ZAV";
        a.lines << l;
        QuietPlatform::last().clear();
        if (saveNewAgent(a).ok) ++agents.stored;
        else if (QuietPlatform::last().contains("Already Exists")) ++agents.refused;
        else agents.fail(QuietPlatform::last());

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
        try {
          const PostedChange done = postCopyChange(conn, c);
          ++postings.stored;
          QMutexLocker g(&lock);
          ++postedPerLine[lineCode];
          posted << QVariantList{c.line.agentCode, c.date, done.code};
        } catch (const DbError& e) {
          postings.fail(e.text());
        } catch (const NumberSeriesMissing&) {
          postings.fail("number series missing");
        }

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
        try {
          storeNewRow(conn, r);
          ++reasons.stored;
        } catch (const DuplicateFound&) {
          ++reasons.refused;
        } catch (const DbError& e) {
          if (e.isDuplicateKey()) ++reasons.refused;
          else reasons.fail(e.text());
        } catch (const NumberSeriesMissing&) {
          reasons.fail("number series missing");
        }
        saveNanos += saveClock.nsecsElapsed();
      }
    }));
  }
  clock.start();
  for (QThread* t : threads) t->start();
  bool killed = false;
  if (killAt >= 0) {
    while (clock.elapsed() < killAt * 1000LL && std::any_of(threads.begin(), threads.end(), [](QThread* t) {
             return t->isRunning();
           }))
      QThread::msleep(20);
    server.kill();
    killed = server.start();
    std::printf("server killed at %.1f s and %s\n", clock.elapsed() / 1000.0,
                killed ? "started again" : "NOT started again");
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
  int copiesShort = 0, copiesOver = 0;
  for (auto p = postedPerLine.cbegin(); p != postedPerLine.cend(); ++p) {
    const int stored =
        check.scalar("SELECT COALESCE(SUM(agent_current_copy), 0) FROM circ_ag_copy WHERE agent_code = ?", {p.key()})
            .toInt();
    copiesShort += std::max(0, p.value() - stored);
    copiesOver += std::max(0, stored - p.value());
  }
  std::printf("%d workstations x %d rounds%s%s, %s %s, %.1f s\n", workstations, rounds.load() / workstations,
              unitAgents > 0 ? qPrintable(QString(" into a unit of %1 agents").arg(unitAgents)) : "",
              killAt >= 0 ? ", server killed once" : "", fast ? "fast (not durable)" : "durable",
              clusterDir.isEmpty() ? "server" : "cluster",
              runMs / 1000.0);
  // "kept": rows found beyond those reported stored (saves reported failed or in doubt that the
  // server had stored); saving those again would double them.
  // "given up": failed as the server ending the save after every try; "raw": failed with a text
  // that is not the program's own.
  std::printf("%-18s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "", "stored", "refused", "failed", "given up", "raw",
              "in doubt", "found", "lost", "kept");
  auto line = [](const char* what, const Tally& t, int found) {
    std::printf("%-18s %8d %8d %8d %8d %8d %8d %8d %8d %8d\n", what, t.stored.load(), t.refused.load(),
                t.failed.load(), t.gaveUp.load(), t.raw.load(), t.doubt.load(), found,
                std::max(0, t.stored.load() - found), std::max(0, found - t.stored.load()));
    if (!t.firstFailure.isEmpty()) std::printf("  first failure: %s\n", qPrintable(t.firstFailure));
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
  while (lost.next())
    std::printf("  lost: line %s, %s, number %s%s\n", qPrintable(lost.value(0).toString()),
                qPrintable(lost.value(1).toDate().toString(Qt::ISODate)), qPrintable(lost.value(2).toString()),
                lost.value(3).isNull() ? ""
                                       : qPrintable(QString(", which line %1's posting of %2 holds")
                                                        .arg(lost.value(3).toString(),
                                                             lost.value(4).toDate().toString(Qt::ISODate))));
  const int tried = rounds.load();
  std::printf("saves tried %d of each kind (%d in all) on %s; doubled: agents %d, copies %d, reasons %d\n", tried,
              3 * tried,
              clusterDir.isEmpty() ? "one server"
                                   : qPrintable(QString("a cluster, workstations on %1 of its nodes").arg(nodes.size())),
              agentsDoubled,
              copiesOver, reasonsDoubled);
  std::printf("time per save %.1f ms (a workstation's wait), %.2f ms of the run's time; conflicts retried as"
              " deadlocks %ld\n",
              saveNanos.load() / 1e6 / (3.0 * tried), runMs / (3.0 * tried), Transaction::runsAgain());
  setPlatform(nullptr);
  return 0;
}

// Times the copies readings on a realistic unit: 5,000 agents with about three copy lines each
// and a year of amendments (about 200,000 rows), built in schemas of its own that are dropped
// after, also when a statement fails. Prints the figures of the readings from the history, row
// by row (as they were) and in blocks, beside those from the copy spans, and the time of a
// posting with its span upkeep.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_copies --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QSqlQuery>
#include <QSqlRecord>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"

using namespace circ;

namespace {

// Runs `fn` five times; prints the fastest and the middle time.
template <class F>
void timeIt(const char* what, F fn) {
  qint64 result = 0;
  const bench::Timing t = bench::timeRuns(5, [&] { result = fn(); });
  bench::printFigure(what, t, QString::number(result));
}

// Every value of a result read one by one, as a plain query reads it.
qint64 rowByRow(Db& db, const SqlPart& p) {
  QSqlQuery q = db.query(p.sql, p.params);
  const int columns = q.record().count();
  qint64 n = 0;
  while (q.next()) {
    for (int c = 0; c < columns; ++c) q.value(c);
    ++n;
  }
  return n;
}

qint64 days(const std::vector<LineDays>& lines) {
  qint64 n = 0;
  for (const LineDays& l : lines) n += l.copies.size();
  return n;
}

bool sameCopies(const std::vector<LineCopies>& a, const std::vector<LineCopies>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].line.agentCode != b[i].line.agentCode || a[i].line.copyType != b[i].line.copyType ||
        a[i].line.subCode != b[i].line.subCode || a[i].line.schemeCode != b[i].line.schemeCode ||
        a[i].line.agentSerialNo != b[i].line.agentSerialNo || a[i].amendmentCode != b[i].amendmentCode ||
        a[i].copies != b[i].copies)
      return false;
  return true;
}

bool sameDays(const std::vector<LineDays>& a, const std::vector<LineDays>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].line.agentCode != b[i].line.agentCode || a[i].line.subCode != b[i].line.subCode ||
        a[i].line.copyType != b[i].line.copyType || a[i].copies != b[i].copies || a[i].firstDay != b[i].firstDay)
      return false;
  return true;
}

// The copies of each day of a range, summed over the lines.
struct DayCopies {
  std::map<QDate, qint64> byDay;
  bool operator==(const DayCopies&) const = default;
  QString text() const {
    qint64 all = 0;
    for (const auto& [day, copies] : byDay) all += copies;
    return QString("%1 days, %2 copies").arg(byDay.size()).arg(all);
  }
};
// Read plainly: each day, the total of every line's row of the greatest code dated up to it.
DayCopies plainDayCopies(Db& db, const QDate& from, const QDate& to, bool flagged) {
  DayCopies out;
  const QString mine = "unit_code = 'U01' AND amendment_product_code = 'ZAV'";
  for (QDate d = from; d <= to; d = d.addDays(1))
    out.byDay[d] = db.scalar("SELECT COALESCE(SUM(m.amendment_total), 0) FROM amendment m JOIN"
                             " (SELECT MAX(amendment_code) AS code FROM amendment WHERE " + mine +
                                 (flagged ? "" : " AND amendment_use_flag = 0") +
                                 " AND amendment_date <= ? GROUP BY amendment_agent_code, amendment_copy_type,"
                                 " amendment_sub_code, amendment_scheme_code) g ON m.amendment_code = g.code"
                                 " WHERE m.unit_code = 'U01' AND m.amendment_product_code = 'ZAV'",
                             {d})
                         .toLongLong();
  return out;
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    const QString schema = base.circDb;
    QElapsedTimer t;
    t.start();
    bench::generate(db, schema, agents, rows);
    std::printf("generated in %.1f s\n\n", double(t.elapsed()) / 1000.0);

    const QDate day(2013, 1, 15), from(2013, 1, 1), to(2013, 1, 31);
    for (const bool flagged : {false, true}) {
      const CopiesScope scope{schema, "U01", "ZAV", flagged, {}};
      std::printf("%s\n", flagged ? "reader who counts flagged rows" : "reader who counts only unflagged rows");
      timeIt("one day, before: history, value by value", [&] { return rowByRow(db, copiesOnDateFromHistorySql(scope, day)); });
      timeIt("one day, history, block fetch", [&] { return qint64(copiesOnDateFromHistory(db, scope, day).size()); });
      timeIt("one day, after: copy spans, block fetch (copiesOnDate)", [&] { return qint64(copiesOnDate(db, scope, day).size()); });
      timeIt("31 days, before: history, value by value", [&] { return rowByRow(db, copySpansFromHistorySql(scope, from, to)); });
      timeIt("31 days, history, block fetch", [&] { return days(copiesOverRangeFromHistory(db, scope, from, to)); });
      timeIt("31 days, after: copy spans, block fetch (copiesOverRange)", [&] { return days(copiesOverRange(db, scope, from, to)); });
      DayCopies summed;
      timeIt("31 days summed per day in SQL (copiesByDaySql)", [&] {
        const SqlPart p = copiesByDaySql(scope, from, to);
        QSqlQuery q = db.query("SELECT day, SUM(copies) FROM (" + p.sql + ") d GROUP BY day", p.params);
        summed = {};
        qint64 n = 0;
        while (q.next()) {
          summed.byDay[q.value(0).toDate()] = q.value(1).toLongLong();
          ++n;
        }
        return n;
      });
      bench::check(flagged ? "31 days summed per day, every row: copies of each day"
                           : "31 days summed per day: copies of each day",
                   summed, plainDayCopies(db, from, to, flagged));
      // A benchmark of wrong figures is worth nothing: the spans must give the history's copies.
      bench::Figures::run().checked(flagged ? "one day, every row: spans and history" : "one day: spans and history",
                                    sameCopies(copiesOnDate(db, scope, day), copiesOnDateFromHistory(db, scope, day)));
      bench::Figures::run().checked(
          flagged ? "31 days, every row: spans and history" : "31 days: spans and history",
          sameDays(copiesOverRange(db, scope, from, to), copiesOverRangeFromHistory(db, scope, from, to)));
    }

    // Postings with their span upkeep: own lines of random agents, dated from the next day
    // or back-dated into the lines' history.
    db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM5000001')");
    QRandomGenerator rng(7);
    std::vector<double> ms;
    for (int i = 0; i < 300; ++i) {
      const int a = 1 + int(rng.bounded(agents));
      const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
      CopyChange c;
      c.line = {code, QString("S%1").arg(a, 5, 10, QChar('0')), "CP00000001", defaultSubCode(code), ""};
      c.date = i % 4 == 0 ? QDate(2012, 10, 1).addDays(int(rng.bounded(120))) : QDate(2013, 3, 1);
      c.plus = 1 + int(rng.bounded(3));
      QElapsedTimer p;
      p.start();
      postCopyChange(db, c, {schema, "U01", "ZAV", false, {}});
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("posting one change with its span upkeep (300 postings, a quarter back-dated):"
                "   fastest %5.2f ms   median %5.2f ms   90th %5.2f ms   slowest %5.2f ms\n",
                ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
    // What one statement costs on this machine now, for scale: the posting runs about a dozen.
    ms.clear();
    for (int i = 0; i < 300; ++i) {
      QElapsedTimer p;
      p.start();
      db.scalar("SELECT ?", {i});
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("one statement with one bound value (300 runs):   fastest %5.2f ms   median %5.2f ms\n", ms.front(),
                ms[ms.size() / 2]);
    // The span upkeep alone, as a full rewrite of one line.
    ms.clear();
    for (int i = 0; i < 300; ++i) {
      const int a = 1 + int(rng.bounded(agents));
      const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
      QElapsedTimer p;
      p.start();
      Transaction tr(db);
      rebuildLineSpans(db, {schema, "U01", "ZAV", false, {}},
                       {code, QString("S%1").arg(a, 5, 10, QChar('0')), "CP00000001", defaultSubCode(code), ""});
      tr.commit();
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("of which the span upkeep of one line (300 lines):"
                "   fastest %5.2f ms   median %5.2f ms   90th %5.2f ms   slowest %5.2f ms\n",
                ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
    const CopiesScope all{schema, "U01", "ZAV", true, {}};
    bench::Figures::run().checked(
        "after the postings, one day: spans and history",
        sameCopies(copiesOnDate(db, all, QDate(2013, 3, 2)), copiesOnDateFromHistory(db, all, QDate(2013, 3, 2))));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The benchmark's schemas are dropped on the way out, also when a statement fails.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

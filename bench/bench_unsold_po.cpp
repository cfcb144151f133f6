// Times the print orders that read returns on a generated unit: 5,000 agents with about three
// copy lines each and a year of amendments (bench/CopiesGenerator.h), with a return row for four
// agents in five on each day of the year. The unsold print order over 31 and over 257 days
// (the reading, then the blocks of both sheets); then, with the unit's copies made those of the
// monthly periodical "QL" billed every month, the periodicals print order over the year and the
// unit-wise print order over the year. Built in schemas of its own that are dropped at the end.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_unsold_po --server-info /tmp/bench-server.ini [--agents 5000] [--rows 200000]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/core/PeriodicalsPrintOrder.h"

using namespace circ;

namespace {

void report(const char* what, const bench::Timing& t, const QString& detail) {
  std::printf("%-44s %-34s   min %7.1f ms  median %7.1f ms  max %7.1f ms\n", what, qPrintable(detail), t.min, t.median,
              t.max);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int agents = bench::argValue(args, "--agents", 5000);
  const int rows = bench::argValue(args, "--rows", agents * 40);
  try {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    const QString y = base.circDb;
    QElapsedTimer fill;
    fill.start();
    bench::generate(db, y, agents, rows);
    bench::generateAgentPlaces(db, y, agents);
    db.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'ZAVORA DAILY'), ('QL', 'QUILL')");
    // Four agents in five return a few copies of every day's issue; a statement per ten days.
    for (int from = 0; from < 365; from += 10)
      db.exec("INSERT INTO " + qualified(y, "circ_return") +
              " (unit_code, return_code, return_date, return_entry_date, return_agent_serialno, return_agent_code,"
              " return_product_code, return_copies)"
              " WITH RECURSIVE days (n) AS (SELECT ? UNION ALL SELECT n + 1 FROM days WHERE n < LEAST(? + 9, 364))"
              " SELECT 'U01', CONCAT('R', d.n, '-', a.agent_code), DATE_ADD('2012-04-02', INTERVAL d.n DAY),"
              " DATE_ADD('2012-04-01', INTERVAL d.n DAY), a.agent_serialno, a.agent_code, 'ZAV', 1 + MOD(d.n, 3)"
              " FROM " + qualified(y, "circ_agdetails") + " a JOIN days d"
              " WHERE a.unit_code = 'U01' AND a.agent_product_code = 'ZAV' AND MOD(CRC32(a.agent_code) + d.n, 5) <> 0",
              {from, from});
    ctx().CurrentUnitName = "UNIT ONE";
    std::printf("generated in %.1f s; %d return rows\n\n", fill.nsecsElapsed() / 1e9,
                db.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_return")).toInt());

    const MultiDayRules rules = MultiDayRules::of(MultiDayKind::Unsold);
    struct Span {
      const char* what;
      QDate from, to;
    } spans[] = {{"unsold print order, 31 days", QDate(2013, 1, 1), QDate(2013, 1, 31)},
                 {"unsold print order, 257 days", QDate(2012, 4, 1), QDate(2012, 4, 1).addDays(256)}};
    for (const Span& s : spans) {
      MultiDayRequest q = MultiDayRequest::working();
      q.category = MultiDayCategory::Promoter;
      q.dates = rangeDates(s.from, s.to, false);
      q.lastDate = s.to;
      q.returns = rules.returns;
      q.disabledLeftOut = rules.disabledLeftOut;
      q.masterAreaRequired = rules.masterAreaRequired;
      q.areaByCode = rules.areaByCode;
      MultiDaySheetSpec spec;
      spec.rules = rules;
      spec.category = q.category;
      spec.dates = q.dates;
      spec.from = s.from;
      spec.to = s.to;
      MultiDayReport r;
      ReportSheet despatch, summary;
      const bench::Timing reading = bench::timeRuns(3, [&] { r = computeMultiDayPrintOrder(db, q); });
      qint64 back = 0;
      for (const MultiDayAgent& a : r.agents)
        for (const auto& c : a.returns) back += c.value_or(0);
      report(s.what, reading, QString("%1 agents, %2 returned").arg(r.agents.size()).arg(back));
      const bench::Timing show = bench::timeRuns(3, [&] {
        r = computeMultiDayPrintOrder(db, q);
        layOutMultiDaySheets(despatch, summary, spec);
        fillMultiDayBlocks(despatch, summary, r, spec, "UNIT ONE");
      });
      report("  with both sheets laid out and filled", show, QString("%1 despatch rows").arg(despatch.rowCount()));
    }

    // The unit's copies and returns become those of the monthly periodical, billed monthly.
    for (const char* table : {"amendment", "copy_span", "circ_agdetails", "circ_return"}) {
      const QString column = QString(table) == "amendment"        ? "amendment_product_code"
                             : QString(table) == "copy_span"      ? "product_code"
                             : QString(table) == "circ_agdetails" ? "agent_product_code"
                                                                  : "return_product_code";
      db.exec("UPDATE " + qualified(y, table) + " SET " + column + " = 'QL'");
    }
    db.exec("UPDATE " + qualified(y, "circ_agdetails") + " SET agent_show_target = MOD(CRC32(agent_code), 3) = 0");
    db.exec("INSERT INTO " + qualified(y, "circ_monthlybilldate") +
            " (product_code, bill_date) WITH RECURSIVE m (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM m WHERE n < 11)"
            " SELECT 'QL', DATE_ADD('2012-04-05', INTERVAL n MONTH) FROM m");
    PeriodicalsRequest p;
    p.schema = y;
    p.product = "QL";
    p.units = {{"U01", "UNIT ONE"}};
    p.from = bench::kYearFrom;
    p.to = bench::kYearTo;
    std::vector<PeriodicalsDate> periodicals;
    const bench::Timing po = bench::timeRuns(3, [&] { periodicals = computePeriodicalsPrintOrder(db, p); });
    report("periodicals print order, a year", po, QString("%1 dates").arg(periodicals.size()));
    std::vector<UnitWiseRow> unitWise;
    const bench::Timing uw = bench::timeRuns(3, [&] {
      unitWise = computeUnitWisePrintOrder(db, y, "U01", "QL", bench::kYearFrom, bench::kYearTo);
    });
    report("unit-wise print order, a year", uw, QString("%1 rows").arg(unitWise.size()));
    return 0;
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
    return 1;
  }
}

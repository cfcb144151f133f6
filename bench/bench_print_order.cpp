// Times the print order of one day on a generated unit: 5,000 agents with about three copy lines
// each, a year of amendments (about 200,000 rows), placed in editions, routes, areas and
// promoters. Built in schemas of its own that are dropped at the end.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_print_order --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40] [--reuse SCHEMA]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) instead of
// generating one, so that two builds read the same unit one after the other.
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QSqlQuery>

#include "BenchSupport.h"
#include "ClientFloor.h"
#include "PlainCopies.h"
#include "CopiesGenerator.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/PrintOrderSheets.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;

namespace {

qsizetype agentCount(const PrintOrder& p) {
  qsizetype n = 0;
  for (const PrintOrderGroup& g : p.groups) n += qsizetype(g.agents.size());
  return n;
}

// Each agent's copies under its group, one line each, in the report's order.
QStringList agentFigures(const PrintOrder& p) {
  QStringList out;
  for (const PrintOrderGroup& g : p.groups)
    for (const PrintOrderAgent& a : g.agents)
      out << QString("%1|%2|%3 %4 %5 %6 %7")
                 .arg(g.name, a.code)
                 .arg(a.copies.sale)
                 .arg(a.copies.scheme)
                 .arg(a.copies.free)
                 .arg(a.copies.billableFree)
                 .arg(a.copies.bonus);
  return out;
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    bench::GeneratedBench base(args, agents);
    Db& db = base.db();
    const QString reused = bench::reusedSchema(args, db, base.gen, true);
    if (reused.isEmpty()) {
      runSqlFile(base.gen, CIRC_TEST_SOURCE_DIR "/printorder/neighbour_tables.sql", base.circDb);
      bench::generate(base.gen, base.circDb, agents, rows);
      bench::generateAgentPlaces(base.gen, base.circDb, agents);
      base.gen.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES ('ZAV', 'ZAVORA DAILY', 10)");
      std::printf("generated in %.1f s\n\n", base.generationSeconds());
    }

    const QDate day(2013, 1, 15);
    struct Run {
      const char* what;
      PrintOrderGrouping grouping;
      bool flagHolder;
      bool stalls;
    } runs[] = {
        {"by edition", PrintOrderGrouping::Edition, false, false},
        {"by edition, second-view user", PrintOrderGrouping::Edition, true, false},
        {"by route", PrintOrderGrouping::Vehicle, false, false},
        {"by area group", PrintOrderGrouping::AreaGroup, false, false},
        {"by promoter", PrintOrderGrouping::Promoter, false, false},
        {"by edition, stalls only", PrintOrderGrouping::Edition, false, true},
    };
    auto sessionStatus = [&](const char* name) {
      QSqlQuery q = db.query(QString("SHOW SESSION STATUS LIKE '%1'").arg(name));
      return q.next() ? q.value(1).toLongLong() : -1;
    };
    qint64 diskTables[2] = {0, 0}, tmpFiles[2] = {0, 0};  // by the history, by the spans
    for (const Run& r : runs) {
      ctx().UserTypeFlag = r.flagHolder;
      PrintOrderOptions o;
      o.day = day;
      o.grouping = r.grouping;
      o.year = WorkingYear::current();
      o.session = WorkSession::current();
      o.stallsOnly = r.stalls;
      // Before: the copies read from the history; after: from the copy spans.
      QStringList figures[2];
      for (const bool spans : {false, true}) {
        PrintOrder p;
        const qint64 disk = sessionStatus("Created_tmp_disk_tables"), files = sessionStatus("Created_tmp_files");
        const bench::Timing t = bench::timeRuns(spans ? 7 : 3, [&] {
          p = spans ? computePrintOrder(db, o) : computePrintOrderFromHistory(base.gen, o);
        });
        diskTables[spans] += sessionStatus("Created_tmp_disk_tables") - disk;
        tmpFiles[spans] += sessionStatus("Created_tmp_files") - files;
        bench::printFigure(QString("%1 print order of a day, %2").arg(spans ? "spans:" : "history:", r.what), t,
                           QString("%1 groups, %2 agents, sale %3 scheme %4 free %5 (billable %6) bonus %7 total %8")
                               .arg(p.groups.size())
                               .arg(agentCount(p))
                               .arg(p.totals.sale)
                               .arg(p.totals.scheme)
                               .arg(p.totals.free)
                               .arg(p.totals.billableFree)
                               .arg(p.totals.bonus)
                               .arg(p.totals.total()));
        figures[spans] = agentFigures(p);
      }
      // A benchmark of wrong figures is worth nothing: every agent's copies, group by group.
      bench::Figures::run().checked(QString("%1: every agent's copies, spans and history").arg(r.what),
                                    figures[0] == figures[1]);
      // The floor: the same rows read by the mariadb client, one statement after the other (the
      // day's holiday rows, the product's bonus threshold, the copy types, the copies of the day
      // and the listed agents with their groups).
      std::vector<SqlPart> same{{"SELECT holiday_date, holiday_aff_rec FROM holiday_master WHERE unit_code = 'U01'"
                                 " AND product_code = 'ZAV' AND holiday_date BETWEEN ? AND ?",
                                 {day, day}},
                                {"SELECT product_bonus_copy FROM productmaster WHERE product_code = 'ZAV'", {}},
                                {"SELECT copy_code, copy_type FROM copytypemaster", {}}};
      for (const SqlPart& p : printOrderReadings(o)) same.push_back(p);
      const QString what = QString("spans: print order of a day, %1").arg(r.what);
      bench::printBesideFloor(what, bench::Figures::run().timing(what),
                              bench::clientReadFloor(base.info, reused.isEmpty() ? base.circDb : reused, same, 7));
    }
    std::printf("temporary tables written to disk / temporary files: before %lld / %lld, after %lld / %lld\n",
                static_cast<long long>(diskTables[0]), static_cast<long long>(tmpFiles[0]),
                static_cast<long long>(diskTables[1]), static_cast<long long>(tmpFiles[1]));

    // What Show does: the report computed and laid out into the despatch and print order sheets.
    ctx().UserTypeFlag = false;
    ctx().CurrentUnitName = "UNIT ONE";
    PrintOrderOptions o;
    o.day = day;
    o.year = WorkingYear::current();
    o.session = WorkSession::current();
    ReportSheet despatch, order;
    int lastRow = 0;
    const bench::Timing t = bench::timeRuns(7, [&] {
      layOutDespatch(despatch, workingTitleNames(), despatchTitle(day, {}));
      layOutPrintOrder(order, false);
      lastRow = fillPrintOrderSheets(despatch, order, computePrintOrder(db, o), {});
    });
    bench::printFigure("show by edition: computed and laid out", t, QString("%1 despatch rows").arg(lastRow));
    // The despatch sheet's Grand Total: the copies of the day of every agent not frozen, with the
    // bonus copy.
    bench::check("show by edition: the despatch Grand Total",
                 qint64(std::llround(bench::markedNumber(despatch, DespatchCol::Code, "Grand Total", DespatchCol::Total))),
                 bench::plainCopiesWithBonus(base.gen, day, day, "a.agent_freeze = ''"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

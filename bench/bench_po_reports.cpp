// Times the print order reports over ranges on a generated unit (5,000 agents, about 200,000
// amendments over a year): the register over a month and over the year, the consolidated print
// order of three such units over a month, the slip copies of every agent, and one agent's print
// order with its history over the year. The day figures are checked against every line's copies.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_po_reports --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "printorder/DayFiguresFromLines.h"
#include "copies/core/CopyPosting.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/PrintOrderRange.h"
#include "printorder/core/SlipCopies.h"

using namespace circ;

namespace {

// Runs `fn` timed, then prints the timing with what `result` says of the last run; a server
// error is printed and the next run goes on.
template <typename Fn, typename Result>
void report(const char* what, int runs, Fn fn, Result result) {
  bench::Timing t;
  try {
    t = bench::timeRuns(runs, fn);
  } catch (const DbError& e) {
    bench::Figures::run().failed(QString("%1: %2").arg(what, e.text()));
    return;
  }
  bench::printFigure(what, t, result());
}

// The generated unit copied under another unit code, set-based.
void copyUnit(Db& db, const QString& schema, const QString& unit) {
  for (const char* table : {"amendment", "circ_ag_copy", "circ_agmaster", "circ_agdetails"}) {
    const QString t = qualified(schema, table);
    QSqlQuery cols = db.query(
        "SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM information_schema.columns"
        " WHERE table_schema = ? AND table_name = ? AND column_name <> 'unit_code'",
        {schema, QString(table)});
    cols.next();
    const QString list = cols.value(0).toString();
    db.exec("INSERT INTO " + t + " (unit_code, " + list + ") SELECT ?, " + list + " FROM " + t + " WHERE unit_code = 'U01'",
            {unit});
  }
  rebuildCopySpans(db, schema, unit, "ZAV");
}

// A benchmark of wrong figures is worth nothing: the day figures that the report stands on,
// read from the spans in pieces, against every line's copies summed day by day.
void checkDayFigures(Db& db, const char* what, const QStringList& units, const QDate& from, const QDate& to,
                     const DayFigureRules& rules) {
  const CopiesScope scope = CopiesScope::current();
  const std::vector<QVector<DayFigures>> got = dayFiguresOfUnits(db, scope, units, from, to, rules);
  QString diff;
  for (int u = 0; u < units.size() && diff.isEmpty(); ++u) {
    CopiesScope unit = scope;
    unit.unit = units[u];
    diff = test::compareDayFigures(got[size_t(u)], test::dayFiguresFromLines(db, unit, from, to, rules), from);
    if (!diff.isEmpty()) diff = units[u] + " " + diff;
  }
  bench::Figures::run().checked(QString("%1 against every line's copies day by day").arg(what), diff.isEmpty(), diff);
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    QElapsedTimer fill;
    fill.start();
    runSqlFile(db, CIRC_TEST_SOURCE_DIR "/printorder/neighbour_tables.sql", base.circDb);
    bench::generate(db, base.circDb, agents, rows);
    bench::generateAgentPlaces(db, base.circDb, agents);
    db.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES ('ZAV', 'ZAVORA DAILY', 10)");
    db.exec("INSERT INTO " + qualified(base.masterDb, "unitmaster") +
            " (unit_code, unit_name, unit_priority) VALUES ('U01', 'UNIT ONE', 1), ('U02', 'UNIT TWO', 2),"
            " ('U03', 'UNIT THREE', 3)");
    db.exec("INSERT INTO " + qualified(base.masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'),"
            " (1, 'U02'), (1, 'U03')");
    db.exec("INSERT INTO " + qualified(base.masterDb, "userdetails") + " (user_id, user_name) VALUES (1, 'admin')");
    std::printf("generated in %.1f s\n\n", fill.nsecsElapsed() / 1e9);

    const QDate monthFrom(2013, 1, 1), monthTo(2013, 1, 31);
    PrintOrderRegister reg;
    report("register over 31 days",
           5, [&] { reg = computePrintOrderRegister(db, monthFrom, monthTo); },
           [&] { return QString("%1 rows, total %2").arg(reg.rows.size()).arg(reg.total.total()); });
    report("register over a year",
           5, [&] { reg = computePrintOrderRegister(db, bench::kYearFrom, bench::kYearTo); },
           [&] { return QString("%1 rows, total %2").arg(reg.rows.size()).arg(reg.total.total()); });
    DayFigureRules registerRules;
    registerRules.editionRequired = true;
    registerRules.lineBonusFrom = kRegisterLineBonus;
    checkDayFigures(db, "the register's day figures over 31 days", {"U01"}, monthFrom, monthTo, registerRules);
    checkDayFigures(db, "the register's day figures over the year", {"U01"}, bench::kYearFrom, bench::kYearTo,
                    registerRules);

    QElapsedTimer copying;
    copying.start();
    copyUnit(db, base.circDb, "U02");
    copyUnit(db, base.circDb, "U03");
    std::printf("(two more units copied in %.1f s)\n", copying.nsecsElapsed() / 1e9);
    ConsolidatedPrintOrder cons;
    report("consolidated print order, 3 units over 31 days",
           5, [&] { cons = computeConsolidatedPrintOrder(db, monthFrom, monthTo, false); },
           [&] {
             return QString("%1 days, first day total %2")
                 .arg(cons.days.size())
                 .arg(cons.days.empty() ? 0 : cons.days[0].total.total());
           });
    DayFigureRules consolidatedRules;
    consolidatedRules.agentBonusFrom = cons.bonusThreshold;
    checkDayFigures(db, "the consolidated day figures of 3 units over 31 days", {"U01", "U02", "U03"}, monthFrom, monthTo,
                    consolidatedRules);

    std::vector<SlipCopiesRow> slips;
    report("slip copies of every agent",
           5, [&] { slips = computeSlipCopies(db, QDate(2013, 1, 15)); },
           [&] { return QString("%1 agents").arg(slips.size()); });

    CopyFigures figures;
    AgentAmendmentReport history;
    report("one agent's print order and its history over a year", 7, [&] {
             figures = agentPrintOrderFigures(db, "A00001", QDate(2013, 1, 15));
             history = agentAmendmentReport(db, "A00001", "S00001", bench::kYearFrom, bench::kYearTo);
           },
           [&] { return QString("total %1, %2 changes").arg(figures.total()).arg(history.rows.size()); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

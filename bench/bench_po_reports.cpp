// Times the print order reports over ranges on a generated unit (5,000 agents, about 200,000
// amendments over a year): the register over a month and over the year, the consolidated print
// order of three such units over a month, the slip copies of every agent, and one agent's print
// order with its history over the year. The day figures are checked against every line's copies,
// the reports' totals against plain sums of the copy spans with the reports' filters.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_po_reports --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40]
//       [--runs 5] [--reuse SCHEMA] [--consolidated-only]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1), its three units
// copied already, instead of generating one, so that two builds of the readings can be timed
// over the same rows (at 20,000 agents the generation and the copies take many minutes).
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "printorder/DayFiguresFromLines.h"
#include "copies/core/CopyPosting.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/PrintOrderRange.h"
#include "printorder/core/SlipCopies.h"
#include "copies/ui/WorkingCopiesScope.h"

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

// The generated unit copied under another unit code, set-based (on the connection that waits).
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
// read from the spans in pieces, against every line's copies summed day by day. Returns the
// latter, unit by unit.
std::vector<QVector<DayFigures>> checkDayFigures(Db& db, Db& plain, const char* what, const QStringList& units,
                                                 const QDate& from, const QDate& to, const DayFigureRules& rules) {
  const CopiesScope scope = workingCopiesScope();
  const std::vector<QVector<DayFigures>> got = dayFiguresOfUnits(db, scope, units, from, to, rules);
  std::vector<QVector<DayFigures>> plainFigures(size_t(units.size()));
  QString diff;
  for (int u = 0; u < units.size() && diff.isEmpty(); ++u) {
    CopiesScope unit = scope;
    unit.unit = units[u];
    // A month of every line's copies at a time: the whole year of a large unit at once holds
    // hundreds of megabytes that are the check's, not the report's.
    for (QDate start = from; start <= to && diff.isEmpty();) {
      const QDate end = std::min(to, QDate(start.year(), start.month(), 1).addMonths(1).addDays(-1));
      const int offset = int(from.daysTo(start));
      const QVector<DayFigures> month = test::dayFiguresFromLines(plain, unit, start, end, rules);
      diff = test::compareDayFigures(got[size_t(u)].mid(offset, int(start.daysTo(end)) + 1), month, start);
      plainFigures[size_t(u)] += month;
      start = end.addDays(1);
    }
    if (!diff.isEmpty()) diff = units[u] + " " + diff;
  }
  bench::Figures::run().checked(QString("%1 against every line's copies day by day").arg(what), diff.isEmpty(), diff);
  return plainFigures;
}

// The consolidated print order as the report shows it, every day and unit row, against the
// plain day figures of each unit (`names` in the units' order): a unit stands on a day with its
// figures where it has lines with copies, and the day's total is theirs.
QString differenceFromPlain(const ConsolidatedPrintOrder& cons, const QStringList& names, const QDate& from,
                            const std::vector<QVector<DayFigures>>& plain) {
  auto text = [](const DayFigures& f) {
    return QString("%1 %2 %3 %4 %5").arg(f.sale).arg(f.scheme).arg(f.free).arg(f.bonus).arg(f.lines);
  };
  for (const ConsolidatedDay& day : cons.days) {
    const int i = int(from.daysTo(day.day));
    QStringList shown, expected;
    DayFigures total;
    for (const ConsolidatedUnitRow& u : day.units) shown << u.unitName + " " + text(u.figures);
    for (int u = 0; u < names.size(); ++u) {
      const DayFigures& f = plain[size_t(u)][i];
      if (f.lines == 0) continue;
      expected << names[u] + " " + text(f);
      total += f;
    }
    shown << "total " + text(day.total);
    expected << "total " + text(total);
    if (shown != expected)
      return day.day.toString(Qt::ISODate) + ": " + shown.join("; ") + ", expected " + expected.join("; ");
  }
  return QString();
}

// The spans of the lines that count on a day of [from, to] (the rows of use flag 0 of agents of
// `units` with a master row, of the sale, scheme and free types), each with the days of the range
// it holds and whether it is a sale line: the plain reading the totals below stand on.
QString countingSpans(const QString& units, bool editionRequired) {
  return "SELECT s.unit_code, s.agent_code, s.from_day, s.to_day, s.copies, t.copy_type = 0 AS sale FROM copy_span s"
         " JOIN circ_agdetails d ON d.unit_code = s.unit_code AND d.agent_code = s.agent_code"
         " AND d.agent_product_code = s.product_code AND d.agent_use_flag = 0"
         " JOIN circ_agmaster m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
         " JOIN copytypemaster t ON t.copy_code = s.copy_type AND t.copy_type IN (0, 1, 2)" +
         QString(editionRequired ? " JOIN circ_edition e ON e.edition_code = d.agent_edition_code"
                                   " AND e.edition_master_edition = d.unit_code AND e.edition_product_code = s.product_code"
                                 : "") +
         " WHERE s.unit_code IN (" + units + ") AND s.product_code = 'ZAV' AND s.all_rows = 0 AND s.copies <> 0"
         " AND s.from_day <= :to AND s.to_day > :from";
}

// The register's total over [from, to], read plainly: every counting line's copies on each day
// it holds, and a bonus copy for each day a sale line holds 25 copies or more.
qint64 plainRegisterTotal(Db& db, const QDate& from, const QDate& to) {
  QString sql = "SELECT COALESCE(SUM((DATEDIFF(LEAST(c.to_day, DATE_ADD(:to, INTERVAL 1 DAY)), GREATEST(c.from_day, :from)))"
                " * (c.copies + (c.sale AND c.copies >= " + QString::number(kRegisterLineBonus) + "))), 0) FROM (" +
                countingSpans("'U01'", true) + ") c";
  sql.replace(":from", "'" + from.toString(Qt::ISODate) + "'").replace(":to", "'" + to.toString(Qt::ISODate) + "'");
  return db.scalar(sql).toLongLong();
}

// The consolidated total over [from, to] of `units`, read plainly: every counting line's copies
// on each day it holds, and a bonus copy for each agent and day its sale copies reach
// `bonusFrom` (the sale spans summed day by day here, an agent at a time).
qint64 plainConsolidatedTotal(Db& db, const QString& units, const QDate& from, const QDate& to, int bonusFrom) {
  auto dated = [&](QString sql) {
    return sql.replace(":from", "'" + from.toString(Qt::ISODate) + "'").replace(":to", "'" + to.toString(Qt::ISODate) + "'");
  };
  qint64 total = db.scalar(dated("SELECT COALESCE(SUM(DATEDIFF(LEAST(c.to_day, DATE_ADD(:to, INTERVAL 1 DAY)),"
                                 " GREATEST(c.from_day, :from)) * c.copies), 0) FROM (" +
                                 countingSpans(units, false) + ") c"))
                     .toLongLong();
  if (bonusFrom <= 0) return total;
  const int days = int(from.daysTo(to)) + 1;
  std::vector<int> sale(size_t(days), 0);
  QString agent;
  auto bonuses = [&] {
    for (int& d : sale) {
      total += d >= bonusFrom ? 1 : 0;
      d = 0;
    }
  };
  QSqlQuery q = db.query(dated("SELECT c.unit_code, c.agent_code, c.from_day, c.to_day, c.copies FROM (" +
                               countingSpans(units, false) + ") c WHERE c.sale ORDER BY c.unit_code, c.agent_code"));
  while (q.next()) {
    const QString who = q.value(0).toString() + "|" + q.value(1).toString();
    if (who != agent) bonuses();
    agent = who;
    const int first = std::max(0, int(from.daysTo(q.value(2).toDate())));
    const int after = int(std::min<qint64>(from.daysTo(q.value(3).toDate()), days));
    for (int d = first; d < after; ++d) sale[size_t(d)] += q.value(4).toInt();
  }
  bonuses();
  return total;
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    // Generated and checked on the connection that waits: at 20,000 agents a generating statement
    // (or a plain reading) on a busy server outlasts the program's 60-second time-out.
    bench::GeneratedBench base(args, agents);
    Db& db = base.db();
    Db& gen = base.gen;
    const int runs = base.runs;
    const QString reused = bench::reusedSchema(args, db, gen, true);
    const QString y = reused.isEmpty() ? base.circDb : reused;
    if (reused.isEmpty()) {
      runSqlFile(gen, CIRC_TEST_SOURCE_DIR "/printorder/neighbour_tables.sql", y);
      bench::generate(gen, y, agents, rows);
      bench::generateAgentPlaces(gen, y, agents);
      gen.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES ('ZAV', 'ZAVORA DAILY', 10)");
    }
    gen.exec("INSERT INTO " + qualified(base.masterDb, "unitmaster") +
            " (unit_code, unit_name, unit_priority) VALUES ('U01', 'UNIT ONE', 1), ('U02', 'UNIT TWO', 2),"
            " ('U03', 'UNIT THREE', 3)");
    gen.exec("INSERT INTO " + qualified(base.masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'),"
            " (1, 'U02'), (1, 'U03')");
    gen.exec("INSERT INTO " + qualified(base.masterDb, "userdetails") + " (user_id, user_name) VALUES (1, 'admin')");
    std::printf("generated in %.1f s\n\n", base.generationSeconds());

    const QDate monthFrom(2013, 1, 1), monthTo(2013, 1, 31);
    // --consolidated-only times and checks the consolidated print order alone (on a reused schema
    // the other readings' checks, of the same rows, take minutes at 20,000 agents).
    const bool consolidatedOnly = args.contains("--consolidated-only");
    if (!consolidatedOnly) {
      PrintOrderRegister reg;
      report(
          "register over 31 days", runs,
          [&] { reg = computePrintOrderRegister(db, monthFrom, monthTo, WorkingYear::current(), WorkSession::current()); },
          [&] { return QString("%1 rows, total %2").arg(reg.rows.size()).arg(reg.total.total()); });
      bench::check("the register's total over 31 days", qint64(reg.total.total()),
                   plainRegisterTotal(gen, monthFrom, monthTo));
      report(
          "register over a year", runs,
          [&] { reg = computePrintOrderRegister(db, bench::kYearFrom, bench::kYearTo, WorkingYear::current(), WorkSession::current()); },
          [&] { return QString("%1 rows, total %2").arg(reg.rows.size()).arg(reg.total.total()); });
      bench::check("the register's total over the year", qint64(reg.total.total()),
                   plainRegisterTotal(gen, bench::kYearFrom, bench::kYearTo));
      DayFigureRules registerRules;
      registerRules.editionRequired = true;
      registerRules.lineBonusFrom = kRegisterLineBonus;
      checkDayFigures(db, gen, "the register's day figures over 31 days", {"U01"}, monthFrom, monthTo, registerRules);
      checkDayFigures(db, gen, "the register's day figures over the year", {"U01"}, bench::kYearFrom, bench::kYearTo,
                      registerRules);
    }
    QElapsedTimer copying;
    copying.start();
    if (reused.isEmpty()) {
      copyUnit(gen, y, "U02");
      copyUnit(gen, y, "U03");
    }
    std::printf("(two more units copied in %.1f s)\n", copying.nsecsElapsed() / 1e9);
    ConsolidatedPrintOrder cons;
    report(
        "consolidated print order, 3 units over 31 days", runs,
        [&] { cons = computeConsolidatedPrintOrder(db, monthFrom, monthTo, false, WorkingYear::current(), WorkSession::current()); },
        [&] {
          return QString("%1 days, first day total %2")
              .arg(cons.days.size())
              .arg(cons.days.empty() ? 0 : cons.days[0].total.total());
        });
    DayFigureRules consolidatedRules;
    consolidatedRules.agentBonusFrom = cons.bonusThreshold;
    const std::vector<QVector<DayFigures>> plainUnits =
        checkDayFigures(db, gen, "the consolidated day figures of 3 units over 31 days", {"U01", "U02", "U03"}, monthFrom,
                        monthTo, consolidatedRules);
    {
      const QString diff = differenceFromPlain(cons, {"UNIT ONE", "UNIT TWO", "UNIT THREE"}, monthFrom, plainUnits);
      bench::Figures::run().checked("the consolidated print order's every day and unit row against the plain day figures",
                                    diff.isEmpty() && int(cons.days.size()) == 31, diff);
    }

    qint64 shownTotal = 0;
    for (const ConsolidatedDay& d : cons.days) shownTotal += d.total.total();
    bench::check("the consolidated total of 3 units over 31 days", shownTotal,
                 plainConsolidatedTotal(gen, "'U01', 'U02', 'U03'", monthFrom, monthTo, cons.bonusThreshold));

    if (consolidatedOnly) return;
    const QDate slipDay(2013, 1, 15);
    std::vector<SlipCopiesRow> slips;
    report("slip copies of every agent",
           runs, [&] { slips = computeSlipCopies(db, slipDay, WorkingYear::current()); },
           [&] { return QString("%1 agents").arg(slips.size()); });
    // The agents with slip copies, their slips and their copies on the day, read plainly.
    qint64 slipAgents = 0, slipSum = 0, slipCopies = 0;
    for (const SlipCopiesRow& r : slips) {
      ++slipAgents;
      slipSum += r.slip;
      slipCopies += r.copies;
    }
    const QList<QVariantList> plainSlips = gen.rows(
        "SELECT COUNT(*), COALESCE(SUM(g.slip), 0), COALESCE(SUM(x.copies), 0) FROM (SELECT c.agent_code,"
        " SUM(c.agent_current_copy) AS slip FROM circ_ag_copy c WHERE c.unit_code = 'U01' AND c.agent_product_code = 'ZAV'"
        " AND c.agent_current_copy > 0 AND EXISTS (SELECT 1 FROM circ_agmaster m WHERE m.unit_code = 'U01'"
        " AND m.agent_slno = c.agent_serialno) GROUP BY c.agent_code) g LEFT JOIN (SELECT s.agent_code,"
        " SUM(s.copies) AS copies FROM copy_span s JOIN copytypemaster t ON t.copy_code = s.copy_type"
        " AND t.copy_type IN (0, 1, 2) WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 0"
        " AND s.from_day <= ? AND s.to_day > ? GROUP BY s.agent_code) x ON x.agent_code = g.agent_code",
        {slipDay, slipDay});
    bench::check("slip copies: agents", slipAgents, plainSlips[0][0].toLongLong());
    bench::check("slip copies: the slips", slipSum, plainSlips[0][1].toLongLong());
    bench::check("slip copies: the copies on the day", slipCopies, plainSlips[0][2].toLongLong());

    CopyFigures figures;
    AgentAmendmentReport history;
    report(
        "one agent's print order and its history over a year", 7,
        [&] {
          figures = agentPrintOrderFigures(db, WorkingYear::current(), "A00001", QDate(2013, 1, 15));
          history = agentAmendmentReport(db, WorkingYear::current(), WorkSession::current(), "A00001", "S00001",
                                         bench::kYearFrom, bench::kYearTo);
        },
        [&] { return QString("total %1, %2 changes").arg(figures.total()).arg(history.rows.size()); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

// Times the proforma analysis sheets on the bench unit turned weekly: 5,000 stall agents of
// unit U01 billing the weekly proforma product, in 50 promoters, with 52 closed weekly proforma
// periods of outstanding rows (about 260,000) and a return per agent and week, and the stored
// promoter analyses of every period. It builds the outstanding comparison over the 52 periods
// for the whole unit and for one promoter, the category-wise report of one period's promoters,
// and the period-wise report over the year. Each report's sale copies are checked against plain
// sums of the outstanding rows or the stored analyses.
// Usage:
//   build/bench/bench_proforma_analysis [--server-info FILE] [--agents 5000,20000] [--runs 5]
//                                       [--reuse SCHEMA]
// --reuse reads a schema kept by an earlier run (CIRC_BENCH_KEEP=1) of the size given, so that two
// builds read the same rows.
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "billing/core/BillAnalysisSheet.h"
#include "billing/core/ProformaAnalysisSheet.h"
#include "common/core/ClosedDates.h"
#include "common/core/ReportSheet.h"

using namespace circ;
using namespace circ::analysis;
using bench::report;

namespace {

// Drives the recursive week numbers, the closings and the period range that the reports ask for.
// The stored sums have no date limit, so they match the reports only while the generated weeks and
// the requested ones are the same.
constexpr int kWeeks = 52;
// The start of period 0. The generating SQL repeats this date as a literal, so both must change
// together. Period 51 runs from 25 March to 31 March 2013.
const QDate kFirstMonday(2012, 4, 2);

// The text that identifies period k, Monday to Sunday. It must equal, character for character,
// what DATE_FORMAT builds for bill_period in generate(), because the category-wise check looks the
// rows up by it. For k = 30 the SQL gives "29-Oct-2012 To 04-Nov-2012".
QString weekText(int k) {
  const QDate a = kFirstMonday.addDays(7 * k);
  return entryPeriodText(a, a.addDays(6));
}

// Fills the schema with set-based inserts whose values are all computed from the agent number i
// and the week number k. Nothing is random, so two runs of one size hold the same rows and the
// expected sums can be worked out by hand.
void generate(Db& db, const QString& masterDb, int agents) {
  // MariaDB ends a recursive query at this many iterations, and n needs about one per agent. With
  // a limit below the agent count the inserts would quietly produce fewer agents.
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_proforma) VALUES"
          " ('WKLY', 'Weekly', 0, 1)");
  // IGNORE keeps a row that is already there instead of failing on a duplicate key.
  db.exec("INSERT IGNORE INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_app_circ) VALUES ('U01', 'Bench Unit', 0)");
  db.exec("INSERT IGNORE INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01')");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  // Adds w to the WITH clause that n opened, so a statement can cross join both. k runs from 0 to
  // 51, and 5,000 agents give 5,000 x 52 = 260,000 rows.
  const QString weeks = n.chopped(1) + QString(", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < %1) ").arg(kWeeks - 1);
  // These fragments are SQL expressions, not values: week needs a column k in the statement that
  // uses it, the others a column i.
  const QString week = "DATE_ADD('2012-04-02', INTERVAL 7 * k DAY)";
  // LPAD also cuts numbers longer than five digits, so codes and serials stay distinct only up to
  // 99,999 agents.
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))", serial = "CONCAT('S', LPAD(i, 5, '0'))";
  // Agent 6 falls to P007, agent 49 to P050 and agent 50 wraps round to P001. At 5,000 agents
  // every promoter has 100.
  const QString promoter = "CONCAT('P', LPAD(1 + MOD(i, 50), 3, '0'))";
  // Has its own n of 50, whatever the agent count. Over 1 to 50 the promoter expression yields
  // each code exactly once.
  db.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) "
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
          "SELECT 'U01', " + promoter + ", CONCAT('Promoter ', i), 'WKLY' FROM n");
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall) " + n +
          "SELECT 'U01', " + serial + ", CONCAT('Agent ', i), 'Town', 1 FROM n");
  // One details row per agent, which keeps the promoter check's join from multiplying outstanding
  // rows. Every 97th agent is disabled, yet the plain sums in run() do not leave these agents out.
  db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code,"
          " agent_disabled, agent_show_target) " + n + "SELECT 'U01', " + serial + ", " + agent + ", 'WKLY', " +
          promoter + ", IF(MOD(i, 97) = 0, 1, 0), IF(MOD(i, 3) = 0, 1, 0) FROM n");
  // The figures depend on the agent alone, so every week repeats them. Sale copies are 10 to 14,
  // on average 12: 5,000 agents make 60,000 a week and 3,120,000 over the 52 periods.
  db.exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
          " os_op_bal, os_prev_collectable, os_prev_receipt, os_prev_short_amt, os_prev_ret_amt, os_prev_ret_copies,"
          " os_sale_copy, os_sale_amt, os_ret_copy, os_ret_amt, os_collectable, os_receipt, os_debit, os_credit,"
          " os_short_amt, os_closing_bal) " + weeks + "SELECT 'U01', 'WKLY', " + agent + ", " + week + ", DATE_ADD(" +
          week + ", INTERVAL 6 DAY), 500 + MOD(i, 90), 130, 110, 20, 12, 3, 10 + MOD(i, 5), 120 + MOD(i, 40),"
          " MOD(i, 3), 12, 135, 100 + MOD(i, 30), MOD(i, 7), MOD(i, 5), 20, 520 + MOD(i, 90) FROM n, w");
  // The hyphen keeps the codes distinct: agent 1 in week 11 and agent 11 in week 1 would otherwise
  // both be R111. The day offset of 0 to 6 keeps each return inside its period.
  db.exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
          " return_agent_code, return_product_code, return_copies) " + weeks + "SELECT 'U01', CONCAT('R', i, '-', k), " +
          "DATE_ADD(" + week + ", INTERVAL MOD(i, 7) DAY), DATE_ADD(" + week + ", INTERVAL MOD(i, 7) DAY), " + serial +
          ", " + agent + ", 'WKLY', 1 + MOD(i, 4) FROM n, w");
  QVariantList closings;
  QStringList tuples;
  // Each tuple takes two bound values, the period's last day and then its text, so they must be
  // appended in that order.
  for (int k = 0; k < kWeeks; ++k) {
    tuples << "('U01', 'WKLY', 'PI', ?, ?)";
    closings << kFirstMonday.addDays(7 * k + 6) << weekText(k);
  }
  db.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES " +
              tuples.join(","),
          closings);
  // The promoters' stored analyses of every period, as proforma generation writes them.
  db.exec("INSERT INTO circ_promoter_proforma_analysis (unit_code, promoter_code, bill_product_code, bill_period,"
          " bill_start, bill_stop, bill_sale_copies, bill_scheme_copies, bill_free_copies, bill_total_copies,"
          " bill_current_amount, bill_previous_amount, bill_unsold, bill_unsold_amt, bill_collection, bill_active_os,"
          " bill_stalls, bill_previous_sale_copies) "
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50),"
          " w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < " + QString::number(kWeeks - 1) + ") "
          "SELECT 'U01', " + promoter + ", 'WKLY', CONCAT(DATE_FORMAT(" + week + ", '%d-%b-%Y'), ' To ',"
          " DATE_FORMAT(DATE_ADD(" + week + ", INTERVAL 6 DAY), '%d-%b-%Y')), " + week + ", DATE_ADD(" + week +
          ", INTERVAL 6 DAY), 1200, 30, 10, 1240, 14000, 13800, 40, 480, 12500, 52000, 100, 1190 FROM n, w");
  // Refreshes the optimizer's statistics after the bulk inserts, so that the timed queries are
  // planned on the real row counts.
  for (const char* table : {"circ_proforma_outstanding", "circ_return", "circ_agdetails", "circ_agmaster",
                            "circ_promoter_proforma_analysis", "circ_finalize"})
    db.query(QStringLiteral("ANALYZE TABLE ") + table);
}

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    ctx().ProductCode = "WKLY";
    const QString reused = bench::reusedSchema(args, db, gen, false);
    if (reused.isEmpty()) generate(gen, bdb.masterDb, agents);
    const qlonglong rows = db.scalar("SELECT COUNT(*) FROM circ_proforma_outstanding").toLongLong();
    const qlonglong returns = db.scalar("SELECT COUNT(*) FROM circ_return").toLongLong();
    std::printf("%s %lld proforma outstanding rows and %lld returns in %.1f s\n\n", reused.isEmpty() ? "generated" : "reused",
                rows, returns, bdb.generationSeconds());

    // Must name the schema that holds the rows: the reused one if given, otherwise the one just
    // generated.
    const SheetContext c{reused.isEmpty() ? bdb.circDb : reused, "WKLY", "Weekly", "U01", "1", ctx().MasterDb};
    ReportSheet sheet;
    // Adds one row of a sheet across all its columns, an empty figure counting as 0. The row is a
    // position in the sheet's layout and is not range-checked, so a changed layout means changing
    // the numbers passed here.
    const auto figures = [](const ProformaSheet& m, int row) {
      double sum = 0;
      for (const ProformaColumn& col : m.columns) sum += col.figures[size_t(row)].value_or(0);
      return sum;
    };
    const ProformaPeriodParams year{0, "", "", "U01", weekText(0), weekText(kWeeks - 1), {"WKLY"}};
    report("outstanding comparison, unit, 52 periods (aim < 1 s)", runs, [&] {
      const ProformaSheet m = buildOutstandingComparison(db, c, year);
      layProformaSheet(sheet, m);
      return QString("%1 columns, sales %2").arg(m.columns.size()).arg(figures(m, 12), 0, 'f', 0);
    });
    // The sale copies of every period against a plain sum of the outstanding rows.
    bench::check("outstanding comparison of the unit: the sale copies of the 52 periods",
                 qint64(figures(buildOutstandingComparison(db, c, year), 12)),
                 db.scalar("SELECT SUM(os_sale_copy) FROM circ_proforma_outstanding WHERE unit_code = 'U01'"
                           " AND product_code = 'WKLY'")
                     .toLongLong());
    // Keeps the year's period range and narrows it to one member: category 1 with a code selects a
    // promoter, where category 0 with empty names took the whole unit.
    ProformaPeriodParams one = year;
    one.category = 1;
    one.memberCode = "P007";
    one.memberName = "Promoter 7";
    report("outstanding comparison, one promoter, 52 periods (aim < 1 s)", runs, [&] {
      const ProformaSheet m = buildOutstandingComparison(db, c, one);
      layProformaSheet(sheet, m);
      return QString("%1 columns, returned %2").arg(m.columns.size()).arg(figures(m, 26), 0, 'f', 0);
    });
    // P007 holds the agents whose number leaves 6 when divided by 50, each with 11 sale copies. At
    // 5,000 agents that is 100 x 11 x 52 = 57,200.
    bench::check("outstanding comparison of one promoter: the sale copies of the 52 periods",
                 qint64(figures(buildOutstandingComparison(db, c, one), 12)),
                 db.scalar("SELECT SUM(o.os_sale_copy) FROM circ_proforma_outstanding o JOIN circ_agdetails d"
                           " ON d.agent_code = o.os_agent_code AND d.unit_code = o.unit_code AND d.agent_product_code = 'WKLY'"
                           " WHERE o.unit_code = 'U01' AND o.product_code = 'WKLY' AND d.agent_promoter_code = 'P007'")
                     .toLongLong());
    const QDate wFrom = kFirstMonday.addDays(7 * 30);
    // The dates and the text must describe the same period. Category 0 here lists promoters,
    // unlike the 0 of the period parameters above.
    const ProformaCategoryParams promoters{0, "U01", "Bench Unit", wFrom, wFrom.addDays(6), weekText(30), {"WKLY"}};
    report("category-wise report, a period's promoters (aim < 0.5 s)", runs, [&] {
      const ProformaSheet m = buildCategoryProforma(db, c, promoters);
      layProformaSheet(sheet, m);
      return QString("%1 promoters, sales %2").arg(m.columns.size()).arg(figures(m, 5), 0, 'f', 0);
    });
    ProformaPeriodParams byPeriod = one;
    report("period-wise report, one promoter, 52 periods", runs, [&] {
      const ProformaSheet m = buildPeriodProforma(db, c, byPeriod);
      layProformaSheet(sheet, m);
      return QString("%1 columns, sales %2").arg(m.columns.size()).arg(figures(m, 5), 0, 'f', 0);
    });
    // Both reports of the stored analyses against plain sums of the promoters' rows: the
    // period's promoters, and one promoter's periods; their sale copies count the scheme copies.
    const QString stored = "SELECT SUM(bill_sale_copies + bill_scheme_copies) FROM circ_promoter_proforma_analysis WHERE unit_code = 'U01'"
                           " AND bill_product_code = 'WKLY' AND ";
    // Each of the 50 promoters stores 1,200 sale and 30 scheme copies, so the period comes to
    // 61,500.
    bench::check("category-wise report: the sale copies of the period's promoters",
                 qint64(figures(buildCategoryProforma(db, c, promoters), 5)),
                 db.scalar(stored + "bill_period = ?", {weekText(30)}).toLongLong());
    // One promoter's 52 periods of 1,230 copies come to 63,960, whatever the agent count.
    bench::check("period-wise report: the sale copies of one promoter's 52 periods",
                 qint64(figures(buildPeriodProforma(db, c, byPeriod), 5)),
                 db.scalar(stored + "promoter_code = 'P007'").toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

// Times the cheque bounce monitors on the bench unit (5,000 agents placed in promoters and
// inspectors, a year of receipts, post-dated cheques, journals with about 3,000 dishonoured
// cheques, monthly outstanding of both layouts, a month of the daily's bill lines) and two
// smaller units for the chart: the monitor for 15 March 2013 by promoter, the chart over three
// units and twelve months, the report over twelve months by promoter; each built and then laid
// on its sheets. The monitors' and the chart's dishonours and the report's agents are checked
// against plain sums and counts of the journals, and every row of the monitors and the chart
// against a plain reading of the same rows.
// Usage:
//   build/bench/bench_cheque_monitors [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "app/core/StartingData.h"
#include "MoneyYear.h"
#include "common/core/ReportSheet.h"
#include "support/BounceFigures.h"
#include "reports/core/BounceChart.h"
#include "reports/core/ChequeBounceMonitor.h"
#include "reports/core/DishonourReport.h"

using namespace circ;
using bench::report;

namespace {

// What the monitors read beyond the year's money: inspectors over the promoters, more
// dishonours, February's sale lines, the older agent rows and their monthly outstanding, and the
// units of the chart (U02 and U03 with a tenth of U01's agents and money each).
void generateMonitorData(Db& db, const QString& master, int agents) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))", serial = "CONCAT('S', LPAD(i, 5, '0'))";
  db.exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) WITH RECURSIVE"
          " n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) SELECT 'U01', CONCAT('I', i),"
          " CONCAT('INSPECTOR ', i), 'ZAV' FROM n");
  db.exec("UPDATE fieldpromoter SET promoter_ins_code = CONCAT('I', MOD(SUBSTRING(promoter_code, 2), 10))");
  db.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
          " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt) " + n +
          "SELECT 'U01', CONCAT('JD', i), 'ZAV', DATE_ADD('2012-09-01', INTERVAL MOD(i * 13, 200) DAY), " + agent +
          ", " + serial + ", 'JE00011', 300 + MOD(i, 200), 0 FROM n WHERE MOD(i, 10) = 0");
  // February's sale lines as the run bills them: the agents (no commission) at the daily's rate, a
  // Sunday's under the Sunday product at the Sunday rate, both products as set-up writes them.
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate) VALUES"
          " ('ZAV', 'Daily', 1, 4.5)");
  db.exec("INSERT INTO settings (set_key, set_val) VALUES (?, '6')", {kSundayRateKey});
  writeSundayProduct(db, db.scalar("SELECT DATABASE()").toString());
  const QString day = "DATE_ADD('2013-02-01', INTERVAL k DAY)", sunday = "DAYOFWEEK(" + day + ") = 1";
  db.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_copies,"
          " bill_pdt_code, bill_ratepercopy, bill_debit_amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
          " SELECT i + 1 FROM n WHERE i < " + QString::number(agents) +
          "), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 27), l(i, k, copies, pdt, rate) AS (SELECT i, k,"
          " 10 + MOD(i, 7), IF(" + sunday + ", 'SUN', 'ZAV'), IF(" + sunday + ", 6, 4.5) FROM n, d)"
          " SELECT 'U01', 'ZAV', " + day + ", " + agent + ", 'BILL', copies, pdt, rate, copies * rate FROM l");
  db.exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
          " os_curr_bill, os_sec_bal, os_total_os) " + n + "SELECT 'U01', 'WKLY', " + agent +
          ", '2013-02-01', '2013-02-28', 60, 40, 60 FROM n WHERE MOD(i, 4) = 0");
  db.exec("INSERT INTO circ_agentmaster (unit_code, agent_serialno, agent_name) " + n + "SELECT 'U01', " + serial +
          ", CONCAT('AGENT ', i) FROM n");
  db.exec("INSERT INTO circ_agentdetails (unit_code, agent_serialno, agent_scheme_code, agent_promoter_code,"
          " agent_inspector_code, agent_route) " + n + "SELECT 'U01', " + serial +
          ", 'CMB00004', CONCAT('P', MOD(i, 50)), CONCAT('I', MOD(i, 10)), CONCAT('E', MOD(i, 20)) FROM n");
  db.exec("INSERT INTO circ_dlyoutstanding (unit_code, os_agent_code, os_from_date, os_to_date, os_ledger_bal,"
          " os_sec_bal, os_bill_amt, os_copy) " + n.chopped(1) +
          ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 10) SELECT 'U01', " + agent +
          ", DATE_ADD('2012-04-01', INTERVAL k MONTH), LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH)),"
          " 1600 + MOD(i, 50), 520, 1100 + MOD(i, 50), 300 + MOD(i, 30) FROM n, m");
  for (const char* u : {"U02", "U03"}) {
    const QString unit = QString("'%1'").arg(u);
    db.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
            " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag) SELECT " + unit +
            ", je_code, je_product_code, je_date, je_agent_code, je_agent_serialno, je_journal_code, je_debit_amt,"
            " je_credit_amt, je_cancel_flag FROM circ_journalentry WHERE unit_code = 'U01' AND je_agent_code <= 'A00500'");
    db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_total) SELECT " + unit +
            ", rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type, rec_total"
            " FROM circ_receipt WHERE unit_code = 'U01' AND rec_agent_code <= 'A00500'");
    db.exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
            " os_curr_bill, os_total_os, os_oth_credit, os_sec_bal, os_lastday_copy) SELECT " + unit +
            ", product_code, os_agent_code, os_from_date, os_to_date, os_curr_bill, os_total_os, os_oth_credit,"
            " os_sec_bal, os_lastday_copy FROM circ_outstanding WHERE unit_code = 'U01' AND os_agent_code <= 'A00500'");
  }
  db.exec("INSERT INTO " + qualified(master, "unitmaster") + " (unit_code, unit_name, unit_priority, unit_app_circ)"
          " VALUES ('U01', 'BENCH UNIT', 1, 0), ('U02', 'SECOND UNIT', 2, 0), ('U03', 'THIRD UNIT', 3, 0)");
  db.exec("INSERT INTO " + qualified(master, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03')");
  for (const char* t : {"circ_journalentry", "circ_receipt", "circ_outstanding", "zav_billdetails", "circ_agentdetails",
                        "circ_agentmaster", "circ_dlyoutstanding"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

// The same rows read plainly: one statement of the unit's agents with each figure's rows summed
// by agent in a derived table of its own, matched on the server, in the list's order.
QStringList plainMonitorRows(Db& db, const MonitorParams& p) {
  const auto lit = [](const QDate& d) { return "'" + d.toString(Qt::ISODate) + "'"; };
  const QDate start = QDate(p.end.year(), p.end.month(), 1).addMonths(-5);
  const QDate receiptsFrom(p.end.year(), p.end.month(), 1);
  const QDate prevEnd = receiptsFrom.addDays(-1), prevFrom(prevEnd.year(), prevEnd.month(), 1);
  QString months;
  for (int k = 0; k < 6; ++k) {
    const QDate from = start.addMonths(k);
    months += QString(", SUM(CASE WHEN je_date BETWEEN %1 AND %2 THEN je_debit_amt END) m%3")
                  .arg(lit(from), lit(std::min(from.addMonths(1).addDays(-1), p.end)))
                  .arg(k);
  }
  QString sql = "SELECT d.agent_serialno, d.agent_code, d.unit_code, COALESCE(p.promoter_name, ''),"
                " COALESCE(i.ins_name, ''), m.agent_slno IS NOT NULL, COALESCE(m.agent_name, ''),"
                " COALESCE(m.agent_location, ''), j.m0, j.m1, j.m2, j.m3, j.m4, j.m5, j.n, rc.cash, rc.cheque,"
                " COALESCE(o.bill, 0), COALESCE(o.sec, 0), COALESCE(b.copies, 0) FROM circ_agdetails d"
                " JOIN (SELECT unit_code, je_agent_serialno s" + months +
                ", COUNT(DISTINCT EXTRACT(YEAR_MONTH FROM je_date)) n FROM circ_journalentry"
                " WHERE je_journal_code = 'JE00011' AND je_cancel_flag = 0 AND je_date BETWEEN " + lit(start) + " AND " +
                lit(p.end) + " GROUP BY unit_code, je_agent_serialno) j ON j.unit_code = d.unit_code AND j.s = d.agent_serialno"
                " LEFT JOIN (SELECT unit_code, rec_agent_serialno s, SUM(CASE WHEN rec_pay_type <> 1 THEN rec_total END) cash,"
                " SUM(CASE WHEN rec_pay_type = 1 THEN rec_total END) cheque FROM circ_receipt WHERE rec_cancel_flag = 0"
                " AND rec_date BETWEEN " + lit(receiptsFrom) + " AND " + lit(p.end) +
                " GROUP BY unit_code, rec_agent_serialno) rc ON rc.unit_code = d.unit_code AND rc.s = d.agent_serialno"
                " LEFT JOIN (SELECT unit_code, os_agent_code a, SUM(os_curr_bill) bill, SUM(os_sec_bal) sec"
                " FROM circ_outstanding WHERE os_to_date = " + lit(prevEnd) + " AND product_code IN ('ZAV', 'WKLY')"
                " GROUP BY unit_code, os_agent_code) o ON o.unit_code = d.unit_code AND o.a = d.agent_code"
                " LEFT JOIN (SELECT unit_code, bill_agent_code a, SUM(bill_copies) copies FROM zav_billdetails"
                " WHERE bill_date BETWEEN " + lit(prevFrom) + " AND " + lit(prevEnd) +
                " AND bill_ac_code = 'BILL' AND bill_use_flag = 0 GROUP BY unit_code, bill_agent_code) b"
                " ON b.unit_code = d.unit_code AND b.a = d.agent_code"
                " LEFT JOIN fieldpromoter p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code"
                " LEFT JOIN fieldinspector i ON i.unit_code = d.unit_code AND i.ins_code = p.promoter_ins_code"
                " LEFT JOIN circ_agmaster m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                " WHERE d.unit_code = ? AND d.agent_product_code = ?"
                " ORDER BY d.unit_code, COALESCE(i.ins_name, ''), COALESCE(p.promoter_name, ''), d.agent_code";
  QSqlQuery q = db.query(sql, {p.unit, p.product});
  return test::plainMonitorTexts(q, test::plainPublishingDays(db, p));
}

// Two lists of rows as a checked figure: their count, or the first row where they part.
struct ListedRows {
  QString shown;
  bool operator==(const ListedRows& o) const { return shown == o.shown; }
  QString text() const { return shown; }
};
void checkRows(const QString& what, const QStringList& program, const QStringList& plain) {
  qsizetype k = 0;
  while (k < program.size() && k < plain.size() && program[k] == plain[k]) ++k;
  const auto at = [&](const QStringList& rows) {
    return k == program.size() && k == plain.size() ? QString("%1 rows").arg(rows.size())
                                                     : QString("row %1 of %2: %3").arg(k + 1).arg(rows.size()).arg(rows.value(k));
  };
  bench::check(what, ListedRows{at(program)}, ListedRows{at(plain)});
}

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearMoney(gen, agents);
    generateMonitorData(gen, bdb.masterDb, agents);
    std::printf("generated in %.1f s: %lld agents, %lld receipts, %lld dishonour journals (U01 %lld),"
                " %lld outstanding rows, %lld older monthly rows, %lld bill lines\n\n",
                bdb.generationSeconds(), db.scalar("SELECT COUNT(*) FROM circ_agdetails").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry WHERE je_journal_code = 'JE00011'").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry WHERE je_journal_code = 'JE00011'"
                          " AND unit_code = 'U01'").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_dlyoutstanding").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM zav_billdetails").toLongLong());

    // A window's build opens a connection of its own first.
    report("worker connection opened", runs, [&] {
      Db own("bench_worker");
      own.openLike(db);
      return QString("connection %1").arg(own.scalar("SELECT CONNECTION_ID()").toString());
    });

    MonitorParams mp;
    mp.schema = bdb.circDb;
    mp.unit = "U01";
    mp.end = QDate(2013, 3, 15);
    for (MonitorGrouping g : {MonitorGrouping::Promoter, MonitorGrouping::Inspector}) {
      mp.grouping = g;
      MonitorReport r;
      const char* by = g == MonitorGrouping::Promoter ? "promoter" : "inspector";
      report(qPrintable(QString("monitor, 15-Mar-2013, by %1").arg(by)), runs, [&] {
        r = buildChequeBounceMonitor(db, mp);
        return QString("%1 agents").arg(r.agents.size());
      });
      // The six months' dishonours of the listed agents against the plain sum of the unit's live
      // dishonoured-cheque journals from the fifth month before the end date's to the end date.
      Money dishonoured;
      for (const MonitorAgent& a : r.agents)
        for (const std::optional<Money>& m : a.months) dishonoured += m.value_or(Money());
      bench::check(QString("monitor by %1: the dishonours of the six months").arg(by), dishonoured,
                   bench::plainMoney(db, "SELECT SUM(je_debit_amt) FROM circ_journalentry WHERE je_journal_code = 'JE00011'"
                                         " AND je_cancel_flag = 0 AND unit_code = 'U01'"
                                         " AND je_date BETWEEN '2012-10-01' AND '2013-03-15'"));
      // Every listed agent's every field against the plain reading of the same rows.
      checkRows(QString("monitor by %1: every agent's row").arg(by), test::monitorRowTexts(r), plainMonitorRows(db, mp));
      report(qPrintable(QString("monitor sheet, by %1").arg(by)), runs, [&] {
        ReportSheet s;
        setMonitorSheet(s);
        setMonitorMonthColumns(s, r.period, g);
        return QString("%1 rows").arg(writeChequeBounceMonitor(s, r));
      });
    }

    ChartParams cp;
    cp.schema = bdb.circDb;
    cp.product = "ZAV";
    cp.units = {{"U01", "BENCH UNIT"}, {"U02", "SECOND UNIT"}, {"U03", "THIRD UNIT"}};
    cp.from = QDate(2012, 4, 1);
    cp.to = QDate(2013, 3, 31);
    BounceChartReport chart;
    report("chart, three units, Apr-2012 to Mar-2013", runs, [&] {
      chart = buildBounceChart(db, cp);
      Money total;
      for (const ChartUnit& u : chart.units) total += u.collectable;
      return QString("%1 units, collectable %2").arg(chart.units.size()).arg(total.toString(0));
    });
    {
      // The chart's dishonours, every unit and month, against the plain sum of the live
      // dishonoured-cheque journals of the three units over the year.
      Money dishonoured;
      for (const ChartUnit& u : chart.units)
        for (const Money& m : u.months) dishonoured += m;
      bench::check("chart: the dishonours of every unit and month", dishonoured,
                   bench::plainMoney(db, "SELECT SUM(je_debit_amt) FROM circ_journalentry WHERE je_journal_code = 'JE00011'"
                                         " AND je_cancel_flag = 0 AND unit_code IN ('U01', 'U02', 'U03')"
                                         " AND je_date BETWEEN '2012-04-01' AND '2013-03-31'"));
      checkRows("chart: every unit's figures", test::chartRowTexts(chart), test::plainChartRows(db, cp));
    }
    report("chart sheet", runs, [&] {
      ReportSheet s;
      setBounceChartSheet(s, cp.from, cp.to, "Daily");
      return QString("total in row %1").arg(writeBounceChart(s, chart));
    });

    DishonourParams dp;
    dp.schema = bdb.circDb;
    dp.unit = "U01";
    dp.unitName = "BENCH UNIT";
    dp.product = "ZAV";
    dp.productGroup = "CMB00004";
    dp.holidayUnit = "U01";
    dp.from = QDate(2012, 4, 1);
    dp.to = QDate(2013, 3, 31);
    dp.threshold = 2;
    for (DishonourCategory c : {DishonourCategory::Promoter, DishonourCategory::None}) {
      dp.category = c;
      const char* by = c == DishonourCategory::Promoter ? "by promoter" : "whole unit";
      DishonourReport r;
      report(qPrintable(QString("report, Apr-2012 to Mar-2013, %1").arg(by)), runs, [&] {
        r = buildDishonourReport(db, dp);
        return QString("%1 agents").arg(r.agents.size());
      });
      // The agents with a dishonoured cheque in the period, read plainly.
      bench::check(QString("dishonour report, %1: agents").arg(by), qint64(r.agents.size()),
                   db.scalar("SELECT COUNT(*) FROM (SELECT je_agent_code FROM circ_journalentry WHERE unit_code = 'U01'"
                             " AND je_journal_code = 'JE00011' AND je_date BETWEEN ? AND ? AND je_cancel_flag = 0"
                             " GROUP BY je_agent_code) x",
                             {dp.from, dp.to})
                       .toLongLong());
      report(qPrintable(QString("report sheets, %1").arg(by)), runs, [&] {
        ReportSheet detail, summary;
        setDishonourSheets(detail, summary, {"Daily", "BENCH UNIT", dp.from, dp.to, "Promoter"});
        return QString("detail to row %1").arg(writeDishonourReport(detail, summary, r));
      });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

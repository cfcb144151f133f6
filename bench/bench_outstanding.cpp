// Times the outstanding reports over a generated year of outstanding rows: the 5,000-agent unit
// U01 with a daily and a monthly product billed by the month and a weekly one by the week (about
// 400,000 rows), and four smaller units for the unit summaries. The opening-balance list runs over
// the ledger benchmark's year of bill lines. The reports' agents, copies and money are checked
// against plain sums of the outstanding rows.
// Usage:
//   build/bench/bench_outstanding [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/AgentMonthSummary.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/core/OpeningBalances.h"
#include "ledgers/core/OutstandingSheets.h"
#include "ledgers/core/UnitOutstandingSummary.h"

using namespace circ;
using bench::report;

namespace {

// Outstanding rows of `agents` agents of a unit: the monthly products' months and the weekly
// product's weeks from April.
void generateOutstanding(Db& db, const QString& unit, int agents, bool weekly) {
  // Counts the agents 1 to `agents`. The text ends in a comma because each INSERT appends a second
  // table, m, for the periods. The recursion takes one step per agent, so the server's recursion
  // limit has to allow that many.
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), ").arg(agents);
  // The SELECT lists below are matched to these columns by position: unit, product, agent and the
  // two dates come first, then the 17 values of `figures`. A column added or moved here needs the
  // same change there.
  const QString cols =
      "(unit_code, product_code, os_agent_code, os_from_date, os_to_date, os_lastday_copy, os_op_bal, os_prev_bill,"
      " os_curr_bill, os_receipt, os_ret_amt, os_sale_copy, os_sale_amt, os_total_os, os_sec_bal, os_oth_credit,"
      " os_debit, os_credit, os_ub_debit, os_ub_credit, os_sec_contr, os_short_amt) ";
  // Number 42 becomes A00042, the agent the month summary asks for. LPAD also cuts longer text to
  // five characters, so the codes stay distinct up to 99,999 agents.
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  // The values depend on the agent's number and not on the period, which keeps expected sums easy
  // to work out. Agent 42 has 10 copies, an opening balance of 1542, a bill and a sale of 1142
  // each, and a short amount of -1 in every row. The unconditioned join of n and m gives each
  // agent one row per period.
  const QString figures = ", 10 + MOD(i, 7), 1500 + MOD(i, 300), 1400, 1100 + MOD(i, 50), 1000, 15.5, 300,"
                          " 1100 + MOD(i, 50), 520, 2000, 5, 25, 10, 25, 10, 18, MOD(i, 3) - 1 FROM n, m";
  // k runs from 0 to 11, so the last month is 1 to 31 March 2013. LAST_DAY finds each month's end,
  // and the two products together give an agent 24 rows.
  for (const QString product : {"ZAV", "MAG"})
    db.exec("INSERT INTO circ_outstanding " + cols + n +
            "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) SELECT ?, ?, " + agent +
            ", DATE_ADD('2012-04-01', INTERVAL k MONTH), LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH))" + figures,
            {unit, QString(product)});
  // The 52 weeks start on 1 April 2012, and the last is 24 to 30 March 2013, so no week reaches
  // past the year and the year's checks can bound both dates.
  if (weekly)
    db.exec("INSERT INTO circ_outstanding " + cols + n +
            "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 51) SELECT ?, 'WKLY', " + agent +
            ", DATE_ADD('2012-04-01', INTERVAL 7 * k DAY), DATE_ADD('2012-04-07', INTERVAL 7 * k DAY)" + figures,
            {unit});
}

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    // The rows are written and analysed through `gen`, while the reports and the plain sums read
    // through `db`.
    Db &db = bdb.db(), &gen = bdb.gen;
    bench::generateYear(gen, agents);
    gen.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate) VALUES"
             " ('MAG', 'Magazine', 1, 20)");
    for (int u = 1; u <= 5; ++u) {
      const QString unit = QString("U%1").arg(u, 2, 10, QChar('0'));
      gen.exec("INSERT INTO " + qualified(bdb.masterDb, "unitmaster") +
                   " (unit_code, unit_name, unit_priority) VALUES (?, ?, ?)",
               {unit, "Unit " + unit, u});
      // The unit summaries are asked for as user 1, and the plain credit/debit sum selects units
      // through this table, so each generated unit needs its access row.
      gen.exec("INSERT INTO " + qualified(bdb.masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {unit});
      // With 5,000 agents U01 gets 5,000 x (24 + 52) = 380,000 rows and the other units 500 x 24 =
      // 12,000 each, 428,000 in all. A size under 10 divides to 0, yet the recursive count still
      // starts with its first row and makes one agent.
      generateOutstanding(gen, unit, u == 1 ? agents : agents / 10, u == 1);
    }
    // The statistics a working server keeps: the plans then are the ones the office gets.
    for (const char* table : {"circ_outstanding", "zav_billdetails", "wkly_billdetails", "circ_agdetails", "circ_agmaster"})
      gen.query(QStringLiteral("ANALYZE TABLE ") + table);
    const qlonglong rows = db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong();
    std::printf("generated the bill lines and %lld outstanding rows in %.1f s\n\n", rows, bdb.generationSeconds());

    const QStringList products = {"ZAV", "WKLY", "MAG"};
    const QDate from(2012, 10, 1), to(2012, 10, 31);
    ReportSheet sheet;
    // The timed body covers laying out the sheet, reading the rows and writing them, so a slower
    // figure can come from any of the three.
    report("agewise debtors of the unit, query and sheet", runs, [&] {
      setOutstandingSheet(sheet, OutstandingKind::Agewise, "Daily", "Unit U01");
      const AgewiseRequest r{{bdb.circDb, "U01", "ZAV", products, from, to}, QDate(2013, 3, 31)};
      return QString("last row %1").arg(writeAgewise(sheet, readAgewise(db, r)));
    });
    report("the period's outstanding report of the unit", runs, [&] {
      setOutstandingSheet(sheet, OutstandingKind::Period, "Daily", "Unit U01");
      const OutstandingRequest r{{bdb.circDb, "U01", "ZAV", products, from, to}};
      return QString("last row %1").arg(writeOutstanding(sheet, readOutstanding(db, r)));
    });
    // The last field, the products, stays empty here. The check of the consolidated receipts
    // accordingly sums without a product filter, while the credit/debit report fills in a copy.
    const UnitSummaryRequest year{bdb.circDb, bdb.masterDb, "1", QDate(2012, 4, 1), QDate(2013, 3, 31), {}};
    report("consolidated outstanding over the year", runs, [&] {
      setUnitSheet(sheet, UnitReport::Consolidated, "Daily", year.to);
      return QString("last row %1").arg(writeUnitRows(sheet, UnitReport::Consolidated, readUnitSums(db, year)));
    });
    report("unit-wise credit/debit summary over the year", runs, [&] {
      UnitSummaryRequest r = year;
      r.products = products;
      setUnitSheet(sheet, UnitReport::CreditDebit, "Daily", r.to);
      return QString("last row %1").arg(writeUnitRows(sheet, UnitReport::CreditDebit, readUnitSums(db, r)));
    });
    report("one agent's month summary over the year", runs, [&] {
      const AgentMonthRequest r{bdb.circDb, bdb.masterDb, "1", "U01", "A00042", products, year.from, year.to};
      setMonthSheet(sheet, MonthLayout::Summary, "Daily", "Unit U01");
      return QString("last row %1").arg(writeAgentMonths(sheet, MonthLayout::Summary, readAgentMonths(db, r)));
    });
    {
      Money receipts;
      for (const UnitSums& u : readUnitSums(db, year)) receipts += u.receipt;
      // The plain sum names no unit, which agrees with the report because user 1 was given access
      // to all five. Every generated row carries a receipt of 1000, so the 428,000 rows of a
      // 5,000-agent run add 428,000,000.
      bench::check("consolidated outstanding: the receipts of every period inside the year", receipts,
                   bench::plainMoney(db, "SELECT SUM(os_receipt) FROM circ_outstanding WHERE os_from_date >= ?"
                                         " AND os_to_date <= ?",
                                     {year.from, year.to}));
      Money opening;
      // The amount is optional: an agent listed without one adds zero.
      for (const OpeningBalance& b : readOpeningBalances(db, {bdb.circDb, "U01", {"ZAV", "WKLY"}, year.from, year.to, {}}))
        opening += b.amount.value_or(Money());
      // The expected figure is debits less credits, so an opening credit lowers it. The table name
      // goes in through arg() because a placeholder can bind a value but not an identifier.
      Money lines;
      for (const char* t : {"zav_billdetails", "wkly_billdetails"})
        lines += bench::plainMoney(db, QString("SELECT SUM(bill_debit_amount) - SUM(bill_credit_amount) FROM %1"
                                               " WHERE unit_code = 'U01' AND bill_ac_code = 'OPBAL' AND bill_date BETWEEN ? AND ?")
                                           .arg(t),
                                   {year.from, year.to});
      bench::check("opening-balance list: the opening lines of the year", opening, lines);
    }
    report("opening-balance list of the unit over the year", runs, [&] {
      const OpeningBalanceRequest r{bdb.circDb, "U01", {"ZAV", "WKLY"}, year.from, year.to, {}};
      const std::vector<OpeningBalance> list = readOpeningBalances(db, r);
      writeOpeningBalances(sheet, list);
      return QString("%1 agents").arg(list.size());
    });
    {
      // The timed reports read once more against plain sums of the outstanding rows with their
      // filters: the ticked products, the period, the agents of the working product in the unit.
      const QVariantList period{from, to}, tillEnd{from, QDate(2013, 3, 31)};
      const QString ticked = " AND product_code IN ('ZAV', 'WKLY', 'MAG')";
      // The working product decides which agents count, not which rows: a ZAV agent's WKLY and MAG
      // rows are summed too. Because this is an IN list, an agent found twice by the join would
      // not double its rows.
      const QString agentsOfDaily = " AND os_agent_code IN (SELECT d.agent_code FROM circ_agdetails d JOIN circ_agmaster m"
                                    " ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                                    " WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV' AND d.agent_use_flag = 0)";
      // The timed bodies hand back just a text, so the rows are read again here, outside the
      // timing, for their totals.
      const std::vector<AgewiseAgent> agewise =
          readAgewise(db, {{bdb.circDb, "U01", "ZAV", products, from, to}, QDate(2013, 3, 31)});
      Money bills, collections;
      for (const AgewiseAgent& a : agewise) {
        bills += a.bills;
        collections += a.collections;
      }
      // The size is cast to qint64 so that both compared values are signed 64-bit numbers.
      bench::check("agewise debtors: the agents of the daily",
                   qint64(agewise.size()),
                   db.scalar("SELECT COUNT(*) FROM circ_agdetails d JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno"
                             " AND m.unit_code = d.unit_code WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'"
                             " AND d.agent_use_flag = 0")
                       .toLongLong());
      // A row counts when its whole period lies between the two bound dates. From 1 October the
      // week of 30 September to 6 October drops out, leaving 25 weeks and 2 x 6 months up to the
      // till date, 37 rows an agent. Agent 42's bills then come to 37 x 1142 = 42,254.
      const QString inPeriod = " FROM circ_outstanding WHERE unit_code = 'U01' AND os_from_date >= ? AND os_to_date <= ?" +
                               ticked + agentsOfDaily;
      // Bills and collections run from the period's start to the till date.
      bench::check("agewise debtors: the bills up to the till date", bills,
                   bench::plainMoney(db, "SELECT SUM(os_curr_bill)" + inPeriod, tillEnd));
      // Collections are receipts plus other credits, 1000 + 5 a row, or 37 x 1005 = 37,185 for an
      // agent.
      bench::check("agewise debtors: the collections up to the till date", collections,
                   bench::plainMoney(db, "SELECT SUM(os_receipt + os_oth_credit)" + inPeriod, tillEnd));

      Money ledger;
      qint64 copies = 0;
      for (const OutstandingAgent& a : readOutstanding(db, {{bdb.circDb, "U01", "ZAV", products, from, to}})) {
        ledger += a.ledger;
        copies += a.copies;
      }
      // Both dates must equal the period's, unlike the range above. A week never matches 1 to 31
      // October, so each agent counts with its ZAV and MAG rows: an outstanding of 2 x 520 = 1040.
      const QString ofPeriod = " FROM circ_outstanding WHERE unit_code = 'U01' AND os_from_date = ? AND os_to_date = ?" +
                               ticked + agentsOfDaily;
      bench::check("period's outstanding: the outstanding of the agents", ledger,
                   bench::plainMoney(db, "SELECT SUM(os_total_os)" + ofPeriod, period));
      bench::check("period's outstanding: the last day's copies", copies,
                   db.scalar("SELECT SUM(os_lastday_copy)" + ofPeriod, period).toLongLong());

      UnitSummaryRequest r = year;
      r.products = products;
      Money summaryOs;
      for (const UnitSums& u : readUnitSums(db, r)) summaryOs += u.summaryOs();
      // The expression must stay in step with UnitSums::summaryOs(). For a row of agent 42 it
      // gives 1542 + 1142 - 1000 - 15.5 + 25 - 10 + 18 = 1701.5. Rows are chosen by their start
      // date alone, which picks the same ones as bounding both dates, since every generated period
      // ends inside the year.
      bench::check("credit/debit summary: the O/S of every unit", summaryOs,
                   bench::plainMoney(db, "SELECT SUM(os_op_bal + os_sale_amt - os_receipt - os_ret_amt + os_ub_debit"
                                         " - os_ub_credit + os_sec_contr) FROM circ_outstanding WHERE os_from_date"
                                         " BETWEEN ? AND ?" + ticked + " AND unit_code IN (SELECT unit_code FROM " +
                                         qualified(bdb.masterDb, "unitaccess") + " WHERE user_id = 1)",
                                     {year.from, year.to}));

      const std::vector<AgentMonth> months =
          readAgentMonths(db, {bdb.circDb, bdb.masterDb, "1", "U01", "A00042", products, year.from, year.to});
      Money sales;
      for (const AgentMonth& m : months) sales += m.bill;
      // No unit is named, so the code's rows in every unit count. With 5,000 agents A00042 exists
      // in all five: 76 rows in U01 and 24 in each of the others, 172 rows, whose sales come to
      // 172 x 1142 = 196,424.
      const QString ofAgent = " FROM circ_outstanding WHERE os_agent_code = 'A00042' AND os_from_date BETWEEN ? AND ?" +
                              ticked;
      // Year and month are counted as a pair, and a week belongs to the month it starts in, so the
      // weeks add no month beyond the 12 of the monthly products.
      bench::check("one agent's months: the months", qint64(months.size()),
                   db.scalar("SELECT COUNT(DISTINCT YEAR(os_from_date), MONTH(os_from_date))" + ofAgent,
                             {year.from, year.to})
                       .toLongLong());
      bench::check("one agent's months: the bills", sales,
                   bench::plainMoney(db, "SELECT SUM(os_sale_amt)" + ofAgent, {year.from, year.to}));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's application object has to exist before arguments() is read and before SQL drivers are
  // loaded as plugins, so it is created first and outlives every run.
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

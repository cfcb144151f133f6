// Times the daily group's bills and the unbilled chart over a generated 5,000-agent unit with a
// year of bill lines: the bills of every agent for a month (reading, building and the sheet),
// their 72-line printed bills, and the unbilled chart of the weekly product (its Saturdays'
// copies over a year of amendments) for one month and for three. Prints its figures only.
// Usage:
//   build/bench/bench_bill_reports [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>
#include <limits>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "PrintedBills.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/UnbilledChart.h"

using namespace circ;
using bench::report;

namespace {

void run(const QStringList& args, int agents) {
  const int runs = bench::argValue(args, "--runs", 5);
  {
    bench::BenchDatabase bdb(bench::serverInfoPath(args));
    Db& db = bdb.db();
    QElapsedTimer fill;
    fill.start();
    bench::generateYear(db, agents);
    std::printf("generated the bill lines in %.1f s\n\n", fill.nsecsElapsed() / 1e9);

    ReportSheet sheet;
    qint64 billed = 0;
    report("a month's daily group bills of every agent (sheet)", runs, [&] {
      LedgerRequest r;
      r.schema = bdb.circDb;
      r.unit = "U01";
      r.product = "ZAV";
      r.products = {"WKLY", "ZAV"};
      r.from = QDate(2012, 5, 1);
      r.to = QDate(2012, 5, 31);
      r.dailyGroup = true;
      r.allAgents = true;  // the generated agents have no dropping points
      LedgerOptions o;
      o.variant = LedgerVariant::DailyGroup;
      o.from = r.from;
      o.security = true;
      o.periodText = "01-May-2012 To 31-May-2012";
      o.accountHeadName = [](const QString& code) { return code; };
      o.rowGuard = std::numeric_limits<int>::max();  // the whole unit, past the sheet's guard
      LedgerBuilder b(o);
      // As the window lays them: each block's bills go on the sheet's rows while the next are read.
      LedgerRowsWriter sheetRows;
      QSet<QString> agents;
      const auto take = [&](LedgerBuilder& built) {
        for (const LedgerRow& row : built.rows())
          if (!row.agentCode.isEmpty()) agents.insert(row.agentCode);
        sheetRows.add(built.takeRows());
      };
      r.billsBuilt = take;
      QElapsedTimer t;
      t.start();
      readLedger(db, r, b);
      const qint64 read = t.elapsed();
      take(b);
      billed = agents.size();
      SetSheet(sheet, "Daily", "Unit", "Tarvessa Ledger From ", r.from, r.to);
      sheetRows.lay(sheet);
      return QString("%1 rows (read %2 ms)").arg(b.rowCounter() - LedgerBuilder::kFirstRow + 1).arg(read);
    });
    // Every agent with a sale line of the month gets a bill.
    bench::check("daily group bills: the agents billed", billed,
                 db.scalar("SELECT COUNT(DISTINCT bill_agent_code) FROM zav_billdetails WHERE unit_code = 'U01'"
                           " AND bill_date BETWEEN '2012-05-01' AND '2012-05-31' AND bill_type = 1")
                     .toLongLong());
    report("their printed 72-line bills", runs, [&] {
      PrnReport out("bll_bench_daily_group");
      writeBillPages(sheet, out);
      return QString("%1 lines").arg(out.linesWritten());
    });
    {
      // Once more outside the timed runs, so that no figure holds the lines checked.
      PrnReport out("bll_bench_daily_group");
      writeBillPages(sheet, out);
      bench::check("daily group printed bills: per agent the bill amount, totals and balance due",
                   bench::printedBills(out.lines()),
                   bench::plainPrintedBills(db, QDate(2012, 5, 1), QDate(2012, 5, 31), true));
    }

    // The unit's agents and a year of copies as the weekly product's, shown in the chart.
    fill.restart();
    bench::generate(db, bdb.circDb, agents, agents * 10);
    db.exec("DELETE FROM productmaster WHERE product_code = 'WKLY'");
    bench::moveUnitToProduct(db, bdb.circDb, "WKLY");
    db.exec("UPDATE productmaster SET product_ret_amt = 9, product_sal_ret_amt = 10 WHERE product_code = 'WKLY'");
    db.exec("UPDATE circ_agdetails SET agent_show_target = 1, agent_comm_per = 1, agent_comm = 25");
    std::printf("generated the weekly copies in %.1f s\n\n", fill.nsecsElapsed() / 1e9);
    for (int months : {1, 3}) {
      const QDate from(2012, 5, 1);
      const UnbilledRequest r{bdb.circDb, "U01", "WKLY", from, from.addMonths(months).addDays(-1), true, true};
      qint64 charted = 0, opened = 0;
      report(months == 1 ? "the unbilled chart of a month" : "the unbilled chart of three months", runs, [&] {
        const UnbilledChart c = readUnbilledChart(db, r);
        ReportSheet s;
        layoutUnbilledSheet(s, "Weekly", "Unit", r.from, r.to);
        writeUnbilledChart(s, c.rows, r.from, r.to);
        qint64 copies = 0;
        qint64 openings = 0;
        for (const UnbilledRow& row : c.rows) {
          copies += row.copies;
          openings += row.opening.thousandths();
        }
        charted = copies;
        opened = openings;
        return QString("%1 agents, %2 copies").arg(c.rows.size()).arg(copies);
      });
      // The own-sale copies of the period's Saturdays read plainly from the copy spans (every row
      // rows; a span holds from its first day up to the day before its end).
      qint64 plain = 0;
      for (QDate d = r.from; d <= r.to; d = d.addDays(1))
        if (d.dayOfWeek() == Qt::Saturday)
          plain += db.scalar("SELECT IFNULL(SUM(copies), 0) FROM copy_span WHERE unit_code = 'U01' AND product_code = 'WKLY'"
                             " AND copy_type = 'CP00000001' AND all_rows = 1 AND from_day <= ? AND to_day > ?",
                             {d, d})
                       .toLongLong();
      bench::check(months == 1 ? "unbilled chart of a month: copies" : "unbilled chart of three months: copies", charted,
                   plain);
      // The opening balances read plainly in one statement: of each agent (all of them charted) the
      // greatest bill number among the lines of its latest day before the period, that bill's
      // lines of the ordinary view before the period summed.
      const qint64 plainOpenings =
          db.scalar("SELECT IFNULL(ROUND(SUM(b.bill_debit_amount - b.bill_credit_amount) * 1000), 0) FROM wkly_billdetails b"
                    " JOIN (SELECT d.bill_agent_code AS a, MAX(d.bill_no) AS n FROM wkly_billdetails d JOIN"
                    " (SELECT bill_agent_code AS a, MAX(bill_date) AS day FROM wkly_billdetails WHERE unit_code = 'U01'"
                    " AND product_code = 'WKLY' AND bill_date < ? GROUP BY bill_agent_code) l"
                    " ON l.a = d.bill_agent_code AND l.day = d.bill_date WHERE d.unit_code = 'U01' AND d.product_code = 'WKLY'"
                    " GROUP BY d.bill_agent_code) x ON x.a = b.bill_agent_code AND x.n = b.bill_no"
                    " WHERE b.unit_code = 'U01' AND b.product_code = 'WKLY' AND b.bill_date < ? AND b.bill_use_flag = 0",
                    {r.from, r.from})
              .toLongLong();
      bench::check(months == 1 ? "unbilled chart of a month: opening balances"
                               : "unbilled chart of three months: opening balances",
                   opened, plainOpenings);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}

// Times the daily group's bills and the unbilled chart over a generated 5,000-agent unit with a
// year of bill lines: the bills of every agent for a month (reading, building and the sheet),
// their 72-line printed bills, and the unbilled chart of the weekly product (its Saturdays'
// copies over a year of amendments) for one month and for three. Prints its figures only.
// Usage:
//   build/bench/bench_bill_reports [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>
#include <limits>
#include <map>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/UnbilledChart.h"

using namespace circ;
using bench::report;

namespace {

// What a printed bill shows of its agent: the amount of its sale block, the statement's debit and
// credit totals and the balance due (a credit balance as negative).
struct PrintedBill {
  Money amount, debit, credit, due;
  bool operator==(const PrintedBill&) const = default;
};
struct PrintedBills {
  std::map<QString, PrintedBill> bills;  // by agent code
  qint64 lines = 0;
  bool operator==(const PrintedBills&) const = default;
  QString text() const {
    PrintedBill sum;
    for (const auto& [code, b] : bills)
      sum = {sum.amount + b.amount, sum.debit + b.debit, sum.credit + b.credit, sum.due + b.due};
    return QString("%1 bills in %2 lines; amounts %3, debits %4, credits %5, due %6")
        .arg(bills.size())
        .arg(lines)
        .arg(bench::describe(sum.amount), bench::describe(sum.debit), bench::describe(sum.credit),
             bench::describe(sum.due));
  }
};

constexpr int kBillFormLines = 72;

// The bills read back from the printed lines: each bill fills one form, the agent's code on its
// first line, the sale block's amount on its 21st, the totals on its 47th and the balance due on
// its 49th, the amounts in the form's fixed columns.
PrintedBills printedBills(const QStringList& lines) {
  PrintedBills out;
  out.lines = lines.size();
  const auto field = [](const QString& line, int from, int width) { return Money::parse(line.mid(from, width).trimmed()); };
  for (qsizetype first = 0; first + kBillFormLines <= lines.size(); first += kBillFormLines) {
    const QString code = lines[first].mid(15, 39).trimmed();
    const QString& totals = lines[first + 46];
    const QString& due = lines[first + 48];
    const Money dueDebit = field(due, 52, 12), dueCredit = field(due, 68, 12);
    out.bills[code] = {field(lines[first + 20], 60, 20), field(totals, 52, 12), field(totals, 68, 12),
                       dueDebit - dueCredit};
  }
  return out;
}

// The same read plainly from both products' lines of the period: every agent with a sale line
// gets a bill of one form; its sale block bills every line with copies and the agent's first
// contribution line of the daily; the statement's debits are the opening, that bill and the
// journals' and contributions' debits, its credits the receipts and returns, and the balance due
// takes each credit off as shown (to the paisa).
PrintedBills plainPrintedBills(Db& db, const QDate& from, const QDate& to) {
  PrintedBills out;
  const QString lines =
      "SELECT bill_agent_code AS a, bill_type = 1 AS sale, IF(bill_ac_code = 'OPBAL', bill_debit_amount, 0) AS opening,"
      " IF(bill_copies > 0, bill_debit_amount, 0) AS billed,"
      " IF(bill_type = 3 OR (bill_type = 5 AND bill_ac_code = 'SC'), bill_debit_amount, 0) AS other,"
      " IF(bill_type = 2 AND bill_ac_code IN ('RCPT', 'RTN'), bill_credit_amount, 0) AS credit FROM %1"
      " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?";
  const QList<QVariantList> rows =
      db.rows("SELECT a, SUM(billed), ROUND(SUM(opening) + SUM(billed) + SUM(other), 2), ROUND(SUM(credit), 2),"
              " SUM(opening) + SUM(billed) + SUM(other) - SUM(ROUND(credit, 2)) FROM (" +
                  QString(lines).arg("zav_billdetails") + " UNION ALL " + QString(lines).arg("wkly_billdetails") +
                  ") x GROUP BY a HAVING MAX(sale) = 1",
              {from, to, from, to});
  for (const QVariantList& r : rows)
    out.bills[r[0].toString()] = {Money::fromVariant(r[1]), Money::fromVariant(r[2]), Money::fromVariant(r[3]),
                                  Money::fromVariant(r[4])};
  // The contribution on the bill: the daily's first "SC" line of the period.
  const QList<QVariantList> sc = db.rows(
      "SELECT bill_agent_code, bill_debit_amount FROM zav_billdetails WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?"
      " AND bill_ac_code = 'SC' ORDER BY bill_agent_code, bill_date, bill_slno",
      {from, to});
  QString last;
  for (const QVariantList& r : sc) {
    const QString code = r[0].toString();
    if (code == last) continue;
    last = code;
    auto it = out.bills.find(code);
    if (it != out.bills.end()) it->second.amount += Money::fromVariant(r[1]);
  }
  out.lines = qint64(out.bills.size()) * kBillFormLines;
  return out;
}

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
      QElapsedTimer t;
      t.start();
      readLedger(db, r, b);
      const qint64 read = t.elapsed();
      QSet<QString> agents;
      for (const LedgerRow& row : b.rows())
        if (!row.agentCode.isEmpty()) agents.insert(row.agentCode);
      billed = agents.size();
      SetSheet(sheet, "Daily", "Unit", "Tarvessa Ledger From ", r.from, r.to);
      writeLedgerRows(sheet, b.rows());
      return QString("%1 rows (read %2 ms)").arg(b.rows().size()).arg(read);
    });
    // Every agent with a sale line of the month gets a bill.
    bench::check("daily group bills: the agents billed", billed,
                 db.scalar("SELECT COUNT(DISTINCT bill_agent_code) FROM zav_billdetails WHERE unit_code = 'U01'"
                           " AND bill_date BETWEEN '2012-05-01' AND '2012-05-31' AND bill_type = 1")
                     .toLongLong());
    QStringList printed;
    report("their printed 72-line bills", runs, [&] {
      PrnReport out("bll_bench_daily_group");
      writeBillPages(sheet, out);
      printed = out.lines();
      return QString("%1 lines").arg(out.linesWritten());
    });
    bench::check("daily group printed bills: per agent the bill amount, totals and balance due",
                 printedBills(printed), plainPrintedBills(db, QDate(2012, 5, 1), QDate(2012, 5, 31)));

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

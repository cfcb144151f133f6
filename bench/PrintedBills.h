#pragma once
// What the printed 72-line bills show of each agent, read back from the printed lines, and the
// same read plainly from a generated month of bill lines (BillLinesYear.h), for the periodicals
// bills and the daily group's bills of the whole unit.
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "common/core/Db.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerBuilder.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"

namespace circ::bench {

// The unit's bills of `r` read into `b` and laid on `sheet` as the window lays them: each block's
// bills go on the sheet's rows while the next are read, `seen` shown each block's rows first.
// Says how many rows were laid and how long the reading took.
inline QString billsOntoSheet(Db& db, LedgerRequest r, LedgerBuilder& b, ReportSheet& sheet,
                              const std::function<void(const std::vector<LedgerRow>&)>& seen) {
  LedgerRowsWriter sheetRows;
  const auto take = [&](LedgerBuilder& built) {
    seen(built.rows());
    sheetRows.add(built.takeRows());
  };
  r.billsBuilt = take;
  QElapsedTimer t;
  t.start();
  readLedger(db, r, b);
  const qint64 read = t.elapsed();
  take(b);
  SetSheet(sheet, "Daily", "Unit", "Tarvessa Ledger From ", r.from, r.to);
  sheetRows.lay(sheet);
  return QString("%1 rows (read %2 ms)").arg(b.rowCounter() - LedgerBuilder::kFirstRow + 1).arg(read);
}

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

inline constexpr int kBillFormLines = 72;

// The bills read back from the printed lines: each bill fills one form, the agent's code on its
// first line, the sale block's amount on its 21st, the totals on its 47th and the balance due on
// its 49th, the amounts in the form's fixed columns.
inline PrintedBills printedBills(const QStringList& lines) {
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

// The same read plainly from both products' lines of the period. The daily group's bills: every
// agent with a sale line gets a bill of one form; its sale block bills every line with copies and
// the agent's first contribution line of the daily. The periodicals bills: every agent with a
// sale, receipt, return or journal line gets one; its sale block bills the sale lines with
// copies. The statement's debits are the opening, that bill and the journals' and contributions'
// debits, its credits the receipts and returns, and the balance due takes each credit off as
// shown and is printed to the paisa (a Sunday's amounts are in thousandths).
inline PrintedBills plainPrintedBills(Db& db, const QDate& from, const QDate& to, bool dailyGroup) {
  PrintedBills out;
  const QString lines =
      QString("SELECT bill_agent_code AS a, %1 AS billable, IF(bill_ac_code = 'OPBAL', bill_debit_amount, 0) AS opening,"
              " IF(bill_copies > 0%2, bill_debit_amount, 0) AS billed,"
              " IF(bill_type = 3 OR (bill_type = 5 AND bill_ac_code = 'SC'), bill_debit_amount, 0) AS other,"
              " IF(bill_type = 2 AND bill_ac_code IN ('RCPT', 'RTN'), bill_credit_amount, 0) AS credit FROM %3"
              " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?")
          .arg(dailyGroup ? "bill_type = 1" : "bill_type BETWEEN 1 AND 3", dailyGroup ? "" : " AND bill_type = 1");
  const QList<QVariantList> rows =
      db.rows("SELECT a, SUM(billed), ROUND(SUM(opening) + SUM(billed) + SUM(other), 2), ROUND(SUM(credit), 2),"
              " ROUND(SUM(opening) + SUM(billed) + SUM(other) - SUM(ROUND(credit, 2)), 2) FROM (" +
                  lines.arg("zav_billdetails") + " UNION ALL " + lines.arg("wkly_billdetails") +
                  ") x GROUP BY a HAVING MAX(billable) = 1",
              {from, to, from, to});
  for (const QVariantList& r : rows)
    out.bills[r[0].toString()] = {Money::fromVariant(r[1]), Money::fromVariant(r[2]), Money::fromVariant(r[3]),
                                  Money::fromVariant(r[4])};
  if (dailyGroup) {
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
  }
  out.lines = qint64(out.bills.size()) * kBillFormLines;
  return out;
}

// Times the 72-line bills printed from `sheet` into `file`, then prints them once more outside the
// timed runs (so no figure holds the lines checked) and checks per agent what they show against
// the month's bill lines read plainly.
inline void timeAndCheckPrintedBills(const char* figure, const QString& checkName, int runs, const ReportSheet& sheet,
                                     const QString& file, Db& gen, const QDate& from, const QDate& to,
                                     bool dailyGroup) {
  report(figure, runs, [&] {
    PrnReport out(file);
    writeBillPages(sheet, out);
    return QString("%1 lines").arg(out.linesWritten());
  });
  PrnReport out(file);
  writeBillPages(sheet, out);
  check(checkName, printedBills(out.lines()), plainPrintedBills(gen, from, to, dailyGroup));
}

}  // namespace circ::bench

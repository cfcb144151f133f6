/*
 * Turns the marked rows of a ledger sheet into bills on a fixed-length form. One pass goes down
 * the rows, and a block's marker calls the method that prints that block. Those methods share the
 * current row, a count of lines used on the form and the bill's running amount. Empty lines worked
 * out from the count hold the blocks at their heights, so the code relies on head, sales,
 * statement, totals and security coming in this order.
 */
#include "ledgers/core/BillPagePrint.h"

#include "common/core/Money.h"
#include "common/core/PrnReport.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/LedgerSheet.h"

namespace circ {

namespace {
constexpr int kSaleLines = 13;
constexpr int kStatementLines = 20;

// A number's plain digits: 1250, 1250.5.
QString plain(Money m) {
  // Zeros are cut only while a decimal point is there, so 1200.000 becomes 1200 and keeps its own
  // zeros.
  QString t = m.toString(3);
  while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) t.chop(1);
  return t;
}

class BillPages {
 public:
  BillPages(const ReportSheet& sheet, PrnReport& out) : s_(sheet), out_(out) {}

  void walk() {
    // The print keeps its own cursor: the window's row counter stays the build's.
    for (row_ = LedgerBuilder::kFirstRow;; ++row_) {
      // Detail rows match no branch and are stepped over, because sales() and statement() read
      // ahead without moving row_. The first row without a marker ends the walk, even if more rows
      // follow.
      const LedgerMark m = ledgerMark(s_, row_);
      if (m == LedgerMark::None) {
        pad();
        return;
      }
      if (m == LedgerMark::AgentHead) {
        pad();
        head();
      } else if (m == LedgerMark::SalesCaption) {
        sales();
      } else if (m == LedgerMark::StatementOpening) {
        statement();
      } else if (m == LedgerMark::Total) {
        totals();
      } else if (m == LedgerMark::SecurityOpening) {
        security();
      }
    }
  }

 private:
  QString cell(int r, int c) const { return s_.text(r, c); }
  // The cell through the format "0.00": numbers with two decimals, other text as it stands.
  QString amount(int r, int c) const {
    if (s_.isNumber(r, c)) return Money::parse(QString::number(s_.number(r, c), 'f', 3)).toString(2);
    const QString t = s_.rawText(r, c);
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    return ok && !t.trimmed().isEmpty() ? m.toString(2) : t;
  }
  Money value(int r, int c) const {
    if (s_.isNumber(r, c)) return Money::parse(QString::number(s_.number(r, c), 'f', 3));
    return Money::parse(s_.rawText(r, c));
  }
  void empty(int n = 1) {
    for (int i = 0; i < n; ++i) out_.emptyLine();
  }
  // The rest of the form, unless nothing has been printed yet.
  void pad() {
    if (!printed_) return;
    // After a bill with 3 statement lines count_ is 52 while 54 lines are out, so 18 empty lines
    // bring the form to 72.
    empty(70 - count_);
    count_ = 0;
  }
  void head() {
    printed_ = true;
    const QString b15(15, ' ');
    const int r = row_;
    out_.line(b15 + PadText(cell(r, 2), 39, "L") + " " + PadText(cell(r, 6), 25, "L"));
    empty();
    out_.line(b15 + PadText(cell(r + 1, 2), 40, "L"));
    out_.line(b15 + PadText(cell(r + 2, 2), 38, "L") + " " + PadText(cell(r + 2, 6), 26, "L"));
    empty(2);
    row_ = r + 2;
    count_ = 6;
    // Cleared for each bill, since sales() only adds to it.
    billAmount_ = Money();
  }
  void sales() {
    empty();
    ++count_;
    const int b = row_;
    if (ledgerMark(s_, b + 1) != LedgerMark::StatementOpening) {
      for (int r = b + 1; r <= b + kSaleLines && !cell(r, 1).isEmpty(); ++r) {
        out_.line(QString(5, ' ') + PadText(cell(r, 1), 18, "L") + " " + PadText(cell(r, 2), 10, "R") +
                  QString(6, ' ') + PadText(amount(r, 3), 9, "R") + " " + PadText(amount(r, 4), 9, "R") + " " +
                  PadText(amount(r, 5), 9, "R") + " " + PadText(amount(r, 6), 10, "R"));
        billAmount_ += value(r, 6);
        ++count_;
      }
    }
    empty(20 - count_);
    out_.line("." + QString(59, ' ') + PadText(plain(billAmount_), 20, "R"));
    empty(8);
    count_ = 28;
  }
  void statement() {
    empty();
    ++count_;
    // Starts below the marked row and stops at the first row that is not a detail, leaving the
    // Total row to totals().
    for (int r = row_ + 1; r <= row_ + kStatementLines && ledgerMark(s_, r) == LedgerMark::Detail; ++r) {
      out_.line(PadText(cell(r, 1), 10, "R") + " " + PadText(cell(r, 2), 39, "L") + "  " +
                PadText(amount(r, 4), 12, "R") + QString(4, ' ') + PadText(amount(r, 5), 12, "R"));
      ++count_;
    }
    empty(45 - count_);
    count_ = 44;
  }
  void totals() {
    const int t = row_;
    out_.line(QString(11, ' ') + PadText(cell(t, 2), 39, "L") + "  " + PadText(amount(t, 4), 12, "R") +
              QString(4, ' ') + PadText(amount(t, 5), 12, "R"));
    empty();
    count_ += 2;
    // The balance row under the total is printed here too, so the walk must go on below it.
    row_ = t + 1;
    out_.line(PadText(".", 12, "R") + QString(40, ' ') + PadText(amount(row_, 4), 12, "R") + QString(4, ' ') +
              PadText(amount(row_, 5), 12, "R"));
    ++count_;
  }
  void security() {
    while (count_ <= 50) {
      empty();
      ++count_;
    }
    const int r = row_;
    out_.line(PadText(amount(r, 3), 19, "R") + " " + PadText(amount(r, 4), 19, "R") + " " +
              PadText(amount(r, 5), 19, "R") + " " + PadText(amount(r, 6), 19, "R"));
    count_ = 52;
  }

  const ReportSheet& s_;
  PrnReport& out_;
  int row_ = 0;
  int count_ = 0;
  bool printed_ = false;
  Money billAmount_;
};
}  // namespace

void writeBillPages(const ReportSheet& sheet, PrnReport& out) { BillPages(sheet, out).walk(); }

LedgerPrintResult BillPagePrint(const ReportSheet& sheet) {
  return spoolBills([&](PrnReport& out) { writeBillPages(sheet, out); });
}

}  // namespace circ

/*
 * Turns the marked rows of a ledger sheet into fixed-length printer pages and hands the saved file
 * to the spooler. One walk goes down the rows, and each row's mark decides its layout and how much
 * it adds to a running line count. That count decides when a bill breaks onto a continuation page
 * and how many blank lines fill a page, so it has to match the lines really written.
 */
#include "ledgers/core/LedgerBillPrint.h"

#include <atomic>

#include "common/core/LongWork.h"
#include "common/core/Money.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/LedgerSheet.h"

namespace circ {

namespace {
constexpr int kPageLines = 36;
// Tested before a row is printed, so a page holds at most 29 lines when a row is added. A Total
// then brings it to 32, and three footer lines and the signature make exactly 36; a higher limit
// would let a page overrun.
constexpr int kBreakAt = 30;


class BillWriter {
 public:
  BillWriter(const ReportSheet& sheet, PrnReport& out) : s_(sheet), out_(out) {}

  void walk(LedgerWalk to) {
    // With no rows at all, ToEmptyMarker gives max(0, 4) + 1 = 5, so row 5 is still visited and
    // its missing mark closes the page; ToExtent gives 0 and the loop never runs.
    const int extent = s_.rowCount();
    // A row past the extent holds no mark.
    const int last = to == LedgerWalk::ToExtent ? extent : qMax(extent, LedgerBuilder::kFirstRow - 1) + 1;
    for (int r = LedgerBuilder::kFirstRow; r <= last; ++r) {
      if (r == LedgerBuilder::kFirstRow) header();
      const LedgerMark mark = ledgerMark(s_, r);
      if (mark == LedgerMark::None) {
        footer(true);
        return;
      }
      // A NewBill row closes the page itself; breaking here first would print a continuation page
      // without rows.
      if (mark != LedgerMark::NewBill && count_ >= kBreakAt) {
        continuationFooter();
        continuationHeader();
      }
      row(r, mark);
    }
  }

 private:
  QString cell(int r, int c) const { return s_.text(r, c); }
  // Amounts with two decimals; a text that is no number ("-") as it stands.
  QString amount(int r, int c) const {
    QString t;
    if (s_.isNumber(r, c)) {
      // Three decimals keep the thousandths that Money holds, so the step to two decimals is made
      // by Money and not by the double.
      t = Money::parse(QString::number(s_.number(r, c), 'f', 3)).toString(2);
    } else {
      t = s_.rawText(r, c);
      bool ok = false;
      const Money m = Money::parse(t, &ok);
      if (ok && !t.trimmed().isEmpty()) t = m.toString(2);
    }
    return PadText(t, 10, "R");
  }
  QString sixFields(int r) const {
    return PrnMarker::DoubleStrikeOn + PadText(cell(r, 1), 11, "L") + " " + PadText(cell(r, 2), 23, "L") + " " +
           PadText(cell(r, 3), 10, "R") + " " + amount(r, 4) + " " + amount(r, 5) + " " + amount(r, 6) +
           PrnMarker::DoubleStrikeOff;
  }
  // Each printing branch adds to count_ the lines it wrote, dash lines included; NewBill leaves
  // the count to header(), and a mark without a branch prints and adds nothing.
  void row(int r, LedgerMark mark) {
    if (mark == LedgerMark::StatementHead || mark == LedgerMark::OpeningBalance) {
      out_.line(sixFields(r));
      count_ += 1;
    } else if (mark == LedgerMark::AgentHead) {
      out_.line(PrnMarker::DoubleStrikeOn + PadText(cell(r, 1), 11, "L") + " " + PadText(cell(r, 2), 60, "L") +
                PrnMarker::DoubleStrikeOff);
      count_ += 1;
    } else if (mark == LedgerMark::Detail) {
      // 39 condensed characters take about the width of 23 normal ones, so the amounts line up
      // with those of sixFields().
      out_.line(PadText(cell(r, 1), 11, "L") + " " + PrnMarker::CondensedOn + PadText(cell(r, 2), 39, "L") +
                PrnMarker::CondensedOff + " " + PadText(cell(r, 3), 10, "R") + " " + amount(r, 4) + " " +
                amount(r, 5) + " " + amount(r, 6));
      count_ += 1;
    } else if (mark == LedgerMark::Total) {
      out_.dashLine();
      out_.line(sixFields(r));
      out_.dashLine();
      count_ += 3;
    } else if (mark == LedgerMark::BalanceDue) {
      out_.line(sixFields(r));
      out_.dashLine();
      count_ += 2;
    } else if (mark == LedgerMark::NewBill) {
      footer(false);
      header();
    }
  }
  void titles() {
    out_.line(PrnMarker::EmphasisedOn + PrnMarker::DoubleStrikeOn + PadText(cell(1, 1), 40, "L") +
              PrnMarker::EmphasisedOff + PrnMarker::DoubleStrikeOff);
    out_.line(PrnMarker::EmphasisedOn + PrnMarker::CondensedOn + PadText(cell(2, 1), 42, "L") +
              PrnMarker::EmphasisedOff + PrnMarker::CondensedOff);
    out_.line(PrnMarker::CondensedOn + PadText(cell(3, 1), 100, "L") + PrnMarker::CondensedOff);
    out_.dashLine();
  }
  void header() {
    titles();
    out_.line(PrnMarker::DoubleStrikeOn + PadText(cell(4, 1), 11, "L") + " " + PadText(cell(4, 2), 23, "L") + " " +
              PadText(cell(4, 3), 10, "R") + " " + PadText(cell(4, 4), 10, "R") + " " + PadText(cell(4, 5), 10, "R") +
              " " + PadText(cell(4, 6), 10, "R") + PrnMarker::DoubleStrikeOff);
    out_.dashLine();
    count_ = 6;
    continued_ = 0;
  }
  void continuationHeader() {
    // Counts the continuation pages of the current bill; header() sets it back to 0 for the next
    // one.
    ++continued_;
    titles();
    out_.line(PrnMarker::DoubleStrikeOn + PadText(cell(4, 1), 11, "L") + " " + PadText(cell(4, 2), 28, "L") + " " +
              PadText(cell(4, 3), 12, "R") + " " + PadText(cell(4, 4), 12, "R") + " " + PadText(cell(4, 5), 12, "R") +
              PrnMarker::DoubleStrikeOff);
    out_.dashLine();
    out_.line("Continued from Bill No : " + QString::number(continued_));
    count_ = 7;
  }
  void fill() {
    out_.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, "R"));
    // The 4 covers the three footer lines, which count_ leaves out, and the signature: at a count_
    // of 20, twelve blank lines follow.
    for (int i = count_ + 4; i < kPageLines; ++i) out_.emptyLine();
    count_ = 0;
  }
  void footer(bool dash) {
    // One line either way, because fill() relies on exactly three lines before it.
    if (dash) out_.dashLine();
    else out_.emptyLine();
    out_.emptyLine();
    out_.emptyLine();
    fill();
  }
  void continuationFooter() {
    out_.dashLine();
    out_.line(QStringLiteral("Continued on next page....."));
    out_.emptyLine();
    fill();
  }

  const ReportSheet& s_;
  PrnReport& out_;
  int count_ = 0;
  int continued_ = 0;
};
}  // namespace

QString uniquePrintName(const QString& prefix) {
  // One number for the whole program, so prints of different windows never share a file name.
  static std::atomic_int printNumber{0};
  return prefix + QString::number(++printNumber);
}

void writeLedgerBills(const ReportSheet& sheet, PrnReport& out, LedgerWalk walk) { BillWriter(sheet, out).walk(walk); }

LedgerPrintResult LedgerBillPrint(const ReportSheet& sheet, LedgerWalk walk) {
  return spoolBills([&](PrnReport& out) { writeLedgerBills(sheet, out, walk); });
}

LedgerPrintResult spoolBills(const std::function<void(PrnReport&)>& write) {
  PrnReport out(uniquePrintName(QStringLiteral("bll")));
  LedgerPrintResult result;
  result.path = out.path();
  // Laid out and written as long work; only a whole file reaches the spooler.
  const bool saved = madeAsLongWork([&] {
    write(out);
    return out.save();
  });
  if (!saved) {
    info(kPrintFailedText);
    return result;
  }
  result.written = true;
  // A refusal here leaves written true and spooled false, which tells it apart from a failed save.
  result.spooled = handToSpooler(out.path());
  return result;
}

}  // namespace circ

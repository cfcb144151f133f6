/*
 * Turns computed agent figures into a sheet, then turns that sheet into paged print lines. Control
 * runs in three steps: lay out titles and headings, write the agents, print. The steps share
 * nothing but the sheet itself, so the printout shows whatever the cells hold at that moment. One
 * declared layout per kind of sheet drives the headings, row styles and printed widths, which
 * keeps them in step. The printout finds its end from the rows: by an empty code on the agewise
 * sheet, by a missing row kind on the period sheet.
 */
#include "ledgers/core/OutstandingSheets.h"

#include "common/core/ColumnPrint.h"
#include "common/core/LongWork.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/LedgerBillPrint.h"

namespace circ {

namespace {
namespace A = AgewiseCol;
namespace O = OutstandingCol;

// The agewise sheet writes its empty second captions as texts, as the report always did.
const ReportLayout& agewiseLayout() {
  // Built on the first call and kept for the whole run, so the reference handed out stays valid.
  static const ReportLayout l(
      ReportLayout::Form::TwoRowHeads,
      namedColumns({
          {A::Code, {.caption = "Code", .width = 1750, .printWidth = 8}},
          {A::Name, {.caption = "Agent Name", .width = 8000, .printWidth = 36}},
          {A::Opening, {.caption = "Opening", .width = 2500, .number = true, .caption2 = "Balance", .format = "#,##"}},
          {A::Bill, {"Bill", 2500, true, "", "#,##", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {A::Collection, {"Collection", 2500, true, "", "#,##", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {A::Closing, {"Closing", 2500, true, "Balance", "#,##", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {A::Recent, {"< 6 Month", 2500, true, "", "#,##", false, 8, "R", PrintAs::Text}},
          {A::Previous, {"< 9 Months", 2500, true, "", "#,##", false, 9, "R", PrintAs::ShownTwoDecimals}},
          {A::Oldest, {.caption = "> 9 Months", .width = 2500, .number = true, .caption2 = "", .format = "#,##"}},
      }),
      ReportLayout::kNoMarkerColumn);
  return l;
}
// The period sheet's rows carry their markers for the printout in a column of their own.
const ReportLayout& periodLayout() {
  static const ReportLayout l(
      ReportLayout::Form::TwoRowHeads,
      namedColumns({
          {O::Code, {.caption = "Code", .width = 1750, .printWidth = 8}},
          {O::Name, {.caption = "Agent Name", .width = 8000, .printWidth = 36}},
          {O::Short, {.caption = "Short", .width = 2500, .number = true, .caption2 = "Amount", .format = "0.00"}},
          {O::Security, {"Security", 2500, true, "Balance", "0.00", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {O::Ledger, {"Ledger", 2500, true, "Balance", "0.00", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {O::Bill, {"Bill", 2500, true, "Amount", "0.00", false, 10, "R", PrintAs::ShownTwoDecimals}},
          {O::Copies, {"Copy", 2000, true, {}, "0.00", false, 8, "R", PrintAs::Text}},
          {O::Spare, {.caption = {}, .width = 0, .number = true, .format = "0.00"}},
          {O::Marker, {.caption = {}, .width = 0, .number = true, .format = "0.00"}},
      }),
      O::Marker);
  return l;
}

// The blank row before the grand total carries this marker too; the printout goes by the row kind,
// not by this text.
const QString kDetail = QStringLiteral("det");
const QString kTotal = QStringLiteral("EndTot");

// An absent amount leaves the cell empty, whereas a zero amount is written as a figure. The
// writers clear the body first, so no earlier value shows through.
void putMoney(ReportSheet& s, int r, int c, const std::optional<Money>& m) {
  if (m) s.setNumber(r, c, m->toDouble());
}
}  // namespace

const ReportLayout& outstandingLayout(OutstandingKind kind) {
  return kind == OutstandingKind::Agewise ? agewiseLayout() : periodLayout();
}

void setOutstandingSheet(ReportSheet& s, OutstandingKind kind, const QString& productName, const QString& unitName) {
  outstandingLayout(kind).apply(
      s, {"ZQ - " + productName, unitName,
          kind == OutstandingKind::Agewise ? QStringLiteral("Agewise Creditors Report ") : QStringLiteral("Outstanding Report ")});
}

// The row number advances only for agents that are not idle, so the rows have no gaps. This
// matters because the printout stops at the first row without a code. With three agents, the
// second idle, rows 6 and 7 are filled and 7 is returned.
int writeAgewise(ReportSheet& s, const std::vector<AgewiseAgent>& agents) {
  s.clearFromRow(kOutstandingFirstRow);
  int r = kOutstandingFirstRow - 1;
  for (const AgewiseAgent& a : agents) {
    if (a.idle()) continue;
    ++r;
    s.setText(r, A::Code, a.code);
    s.setText(r, A::Name, a.name);
    s.setNumber(r, A::Opening, a.opening.toDouble());
    s.setNumber(r, A::Bill, a.bills.toDouble());
    s.setNumber(r, A::Collection, a.collections.toDouble());
    s.setNumber(r, A::Closing, a.closing().toDouble());
    // Any of the three ages may come back without an amount, and its cell then stays empty.
    const AgeBuckets b = ageBalance(a.opening, a.bills, a.collections, a.previousQuarter);
    putMoney(s, r, A::Recent, b.recent);
    putMoney(s, r, A::Previous, b.previous);
    putMoney(s, r, A::Oldest, b.oldest);
  }
  agewiseLayout().styleRows(s, kOutstandingFirstRow, r, arial8(false));
  // Scrolls a longer list to its end: with the last row at 40, the view starts at row 30.
  if (r > 15) s.setTopRow(r - 10);
  return r;
}

// Two active agents take rows 6 and 7, the blank row is 8 and the total 9, which is returned. With
// no active agent the blank row is 6 and the total 7.
int writeOutstanding(ReportSheet& s, const std::vector<OutstandingAgent>& agents) {
  s.clearFromRow(kOutstandingFirstRow);
  int r = kOutstandingFirstRow - 1;
  Money shortTotal, security, ledger, bill;
  qint64 copies = 0;
  for (const OutstandingAgent& a : agents) {
    if (a.idle()) continue;
    ++r;
    s.setText(r, O::Code, a.code);
    s.setText(r, O::Name, a.name);
    putMoney(s, r, O::Short, a.shortAmount);
    s.setNumber(r, O::Security, a.security.toDouble());
    s.setNumber(r, O::Ledger, a.ledger.toDouble());
    s.setNumber(r, O::Bill, a.bill.toDouble());
    s.setNumber(r, O::Copies, double(a.copies));
    // Every row needs its kind, since the printout of this sheet ends at the first row without
    // one.
    markRow(s, r, O::Marker, RowKind::Detail, kDetail);
    // An agent without a short amount adds nothing here, though its cell stays empty.
    shortTotal += a.shortAmount.value_or(Money());
    security += a.security;
    ledger += a.ledger;
    bill += a.bill;
    copies += a.copies;
  }
  ++r;
  // Marked although empty: without a kind here the printout would stop before the grand total.
  markRow(s, r, O::Marker, RowKind::Blank, kDetail);
  periodLayout().styleRows(s, kOutstandingFirstRow, r, arial8(false));
  ++r;
  s.setText(r, O::Code, QStringLiteral("Grand Total"));
  // Rounded once, after summing, so the total can differ from a sum of the figures as displayed.
  s.setNumber(r, O::Short, shortTotal.rounded(2).toDouble());
  s.setNumber(r, O::Security, security.rounded(2).toDouble());
  s.setNumber(r, O::Ledger, ledger.rounded(2).toDouble());
  s.setNumber(r, O::Bill, bill.rounded(2).toDouble());
  s.setNumber(r, O::Copies, double(copies));
  markRow(s, r, O::Marker, RowKind::GrandTotal, kTotal);
  periodLayout().styleRows(s, r, r, arial8(true, SheetColor::Maroon));
  return r;
}

namespace {

// The printout: each row's texts (the columns before the first figure) condensed, then its printed
// figures, all as the sheet declares them.
class OutstandingWriter {
 public:
  // Counts the leading columns that are not numbers. Both layouts start with the code and the
  // name, so texts_ becomes 2 and the figures start at column 3.
  OutstandingWriter(const ReportSheet& s, OutstandingKind kind)
      : s_(s), agewise_(kind == OutstandingKind::Agewise), columns_(outstandingLayout(kind).columns()), out_(s) {
    while (texts_ < columns_.size() && !columns_[texts_].number) ++texts_;
  }

  // Lines pile up in out_, so a writer serves for one call.
  QStringList lines(int* stopRow) {
    header();
    int r = kOutstandingFirstRow;
    for (;; ++r) {
      // The age-wise sheet keeps no kinds: its body ends at the first row without a code.
      const std::optional<RowKind> kind =
          agewise_ ? (s_.text(r, A::Code).isEmpty() ? std::nullopt : std::optional<RowKind>(RowKind::Detail))
                   : s_.rowKind(r);
      if (r > s_.rowCount() || !kind) break;
      // Tested before a row is printed, so a page is closed only when another row follows. The
      // header takes 7 lines and a row 2: after 28 rows the count is 63 and the next row opens a
      // new page. A grand total starting at 61 ends at 65, which still leaves room for the footer.
      if (out_.count > 61) {
        out_.footer(false, kPageLines);
        header();
      }
      if (*kind == RowKind::GrandTotal) {
        // The caption runs one character past the texts.
        out_.dashes();
        out_.lines << PrnMarker::CondensedOn + PadText(s_.text(r, O::Code), printedWidth(columns_, 1, texts_) + 1, "L") +
                          PrnMarker::CondensedOff + printedRow(s_, r, columns_, {.first = texts_ + 1});
        out_.lines << QString();
        out_.dashes();
        out_.count += 4;
      } else {
        // Blank rows come this way too and use two lines like an agent.
        out_.lines << PrnMarker::CondensedOn + printedRow(s_, r, columns_, {.last = texts_}) + PrnMarker::CondensedOff +
                      printedRow(s_, r, columns_, {.first = texts_ + 1});
        out_.lines << QString();
        out_.count += 2;
      }
    }
    out_.footer(true, kPageLines);
    // The row the loop stopped at, one past the last printed.
    if (stopRow) *stopRow = r;
    return out_.lines;
  }

 private:
  // One line fewer than the usual page.
  static constexpr int kPageLines = 71;

  void header() {
    out_.titles();
    // The last text's caption runs three characters wider than its texts.
    for (int r : {4, 5})
      out_.lines << "\\D\\C"_prn + printedCaptions(s_, r, columns_, {.last = texts_, .lastWider = 3}) + "\\c"_prn +
                        printedCaptions(s_, r, columns_, {.first = texts_ + 1}) + "\\d"_prn;
    out_.dashes();
    // Three titles, a dash line, two caption lines and another dash line. Neither titles() nor
    // dashes() counts its lines, so the count is set here.
    out_.count = 7;
  }

  // Held by reference: the sheet must outlive the writer.
  const ReportSheet& s_;
  bool agewise_;
  const QList<ReportColumn>& columns_;
  int texts_ = 0;  // the text columns, from the first
  PrnPages out_;
};

}  // namespace

QStringList outstandingPrintLines(const ReportSheet& sheet, OutstandingKind kind, int* stopRow) {
  return OutstandingWriter(sheet, kind).lines(stopRow);
}

void PrnPages::titles() {
  lines << "\\E\\D"_prn + PadText(s_.text(1, 1), 40, "L") + "\\e\\d"_prn;
  lines << "\\E\\C"_prn + PadText(s_.text(2, 1), 40, "L") + "\\e\\c"_prn;
  lines << "\\E\\D\\C"_prn + PadText(s_.text(3, 1), 80, "L") + "\\e\\d\\c"_prn;
  dashes();
}

// Adds four lines of its own, then fills the page. With 63 lines counted and 71 to a page, four
// empty lines follow. A count above 67 gets no filling and the page runs over its length.
void PrnPages::footer(bool last, int pageLines) {
  if (last) lines << QString();
  else dashes();
  lines << QString() << QString();
  lines << PadText(PrnReport::kSignature, PrnReport::kLineWidth, "R");
  for (int n = count + 4; n < pageLines; ++n) lines << QString();
  // The next page's header has to set the count again.
  count = 0;
}

// One line shorter than the footer, having no line ahead of the two empty ones, hence count + 3.
void PrnPages::signature(int pageLines) {
  lines << QString() << QString();
  lines << PadText(PrnReport::kSignature, PrnReport::kLineWidth, "R");
  for (int n = count + 3; n < pageLines; ++n) lines << QString();
  count = 0;
}

bool PrnPages::print(const QString& prefix, QString* path) const {
  PrnReport out(uniquePrintName(prefix));
  // Set before saving, so the caller learns the path even when the save fails.
  if (path) *path = out.path();
  for (const QString& line : lines) out.line(line);
  if (!out.save()) {
    info(kPrintFailedText);
    return false;
  }
  // True depends on the spooler's answer, not merely on the file having been written.
  return handToSpooler(out.path());
}

OutstandingPrint printOutstanding(const ReportSheet& sheet, OutstandingKind kind) {
  OutstandingPrint result;
  PrnPages pages(sheet);
  // The lines arrive already paged, so `pages` only writes them out and its own count plays no
  // part. stopRow is filled in here, before printing, and holds even if printing fails.
  pages.lines = madeAsLongWork([&] { return outstandingPrintLines(sheet, kind, &result.stopRow); });
  result.printed = pages.print(QStringLiteral("os"), &result.path);
  return result;
}

}  // namespace circ

#include "ledgers/core/OutstandingSheets.h"

#include <iterator>

#include "common/core/LongWork.h"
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
// Both sheets: the code and the name, then the figures, as many columns each.
static_assert(A::Code == O::Code && A::Name == O::Name && A::Opening == O::Short && A::Count == O::Count);
constexpr int kColumns = O::Count;
constexpr int kFirstFigure = O::Short;

// How a column is captioned (rows 4 and 5; nullptr: the cell left empty), how wide it stands and
// how the printout shows it; in sheet order, one per column.
enum class Printed { No, TwoDecimals, AsShown };
struct ColumnSpec {
  int column;
  const char* top;
  const char* bottom;
  int width;
  Printed printed;
  int printWidth;
};
// The agewise sheet writes its empty second captions as texts, as the report always did.
constexpr ColumnSpec kAgewiseColumns[] = {
    {A::Code, "Code", nullptr, 1750, Printed::No, 0},
    {A::Name, "Agent Name", nullptr, 8000, Printed::No, 0},
    {A::Opening, "Opening", "Balance", 2500, Printed::No, 0},
    {A::Bill, "Bill", "", 2500, Printed::TwoDecimals, 10},
    {A::Collection, "Collection", "", 2500, Printed::TwoDecimals, 10},
    {A::Closing, "Closing", "Balance", 2500, Printed::TwoDecimals, 10},
    {A::Recent, "< 6 Month", "", 2500, Printed::AsShown, 8},
    {A::Previous, "< 9 Months", "", 2500, Printed::TwoDecimals, 9},
    {A::Oldest, "> 9 Months", "", 2500, Printed::No, 0},
};
constexpr ColumnSpec kOutstandingColumns[] = {
    {O::Code, "Code", nullptr, 1750, Printed::No, 0},
    {O::Name, "Agent Name", nullptr, 8000, Printed::No, 0},
    {O::Short, "Short", "Amount", 2500, Printed::No, 0},
    {O::Security, "Security", "Balance", 2500, Printed::TwoDecimals, 10},
    {O::Ledger, "Ledger", "Balance", 2500, Printed::TwoDecimals, 10},
    {O::Bill, "Bill", "Amount", 2500, Printed::TwoDecimals, 10},
    {O::Copies, "Copy", nullptr, 2000, Printed::AsShown, 8},
    {O::Spare, nullptr, nullptr, 0, Printed::No, 0},
    {O::Marker, nullptr, nullptr, 0, Printed::No, 0},
};
static_assert(std::size(kAgewiseColumns) == A::Count && std::size(kOutstandingColumns) == O::Count);

const ColumnSpec* columnsOf(OutstandingKind kind) {
  return kind == OutstandingKind::Agewise ? kAgewiseColumns : kOutstandingColumns;
}
QString caption(const char* text) { return text ? QString::fromLatin1(text) : QString(); }

const QString kDetail = QStringLiteral("det");
const QString kTotal = QStringLiteral("EndTot");

void putMoney(ReportSheet& s, int r, int c, const std::optional<Money>& m) {
  if (m) s.setNumber(r, c, m->toDouble());
}

void styleRow(ReportSheet& s, int r, const SheetFont& font, const QString& format) {
  s.setFont(SheetRange::row(r, 1, kColumns), font);
  s.setAlignment(SheetRange::row(r, 1, kFirstFigure - 1), HAlign::Left, VAlign::Centre);
  s.setAlignment(SheetRange::row(r, kFirstFigure, kColumns), HAlign::Right, VAlign::Centre);
  s.setNumberFormat(SheetRange::row(r, kFirstFigure, kColumns), format);
}
// The agent rows 6 to `last` in one style: a range format is one pass, not one per row.
void styleBody(ReportSheet& s, int last, const QString& format) {
  if (last < kOutstandingFirstRow) return;
  s.setFont({kOutstandingFirstRow, 1, last, kColumns}, arial8(false));
  s.setAlignment({kOutstandingFirstRow, 1, last, kFirstFigure - 1}, HAlign::Left, VAlign::Centre);
  s.setAlignment({kOutstandingFirstRow, kFirstFigure, last, kColumns}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({kOutstandingFirstRow, kFirstFigure, last, kColumns}, format);
}
}  // namespace

void layOutTwoRowHeads(ReportSheet& s, const QStringList& titles, const std::vector<TwoRowHead>& heads,
                       int firstFigureColumn) {
  const int columns = int(heads.size());
  s.setColumnCount(columns);
  s.setRowHeight(1, 500);
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, 1, titles.value(r - 1));
    s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
  }
  s.setFrozenRows(5);
  for (int c = 1; c <= columns; ++c) {
    const TwoRowHead& h = heads[size_t(c - 1)];
    s.setColumnWidth(c, h.width);
    if (!h.top.isNull()) s.setText(4, c, h.top);
    if (!h.bottom.isNull()) s.setText(5, c, h.bottom);
  }
  const SheetRange head{4, 1, 5, columns};
  s.setFont(head, ReportFonts::header());
  s.setCellBorders(head);
  s.setFill(head, SheetColor::LightGrey);
  s.setAlignment({4, firstFigureColumn, std::max(s.rowCount(), 5), columns}, HAlign::Right, VAlign::Centre);
  s.setActiveCell(1, 1);
}

void setOutstandingSheet(ReportSheet& s, OutstandingKind kind, const QString& productName, const QString& unitName) {
  const bool agewise = kind == OutstandingKind::Agewise;
  std::vector<TwoRowHead> heads;
  const ColumnSpec* columns = columnsOf(kind);
  for (int c = 0; c < kColumns; ++c)
    heads.push_back({caption(columns[c].top), caption(columns[c].bottom), columns[c].width});
  layOutTwoRowHeads(s,
                    {"ZQ - " + productName, unitName,
                     agewise ? QStringLiteral("Agewise Creditors Report ") : QStringLiteral("Outstanding Report ")},
                    heads, kFirstFigure);
  // The period sheet's rows carry their markers for the printout in a column of their own.
  s.setMarkerColumn(agewise ? 0 : kOutstandingMarkerColumn);
}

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
    const AgeBuckets b = ageBalance(a.opening, a.bills, a.collections, a.previousQuarter);
    putMoney(s, r, A::Recent, b.recent);
    putMoney(s, r, A::Previous, b.previous);
    putMoney(s, r, A::Oldest, b.oldest);
  }
  styleBody(s, r, QStringLiteral("#,##"));
  if (r > 15) s.setTopRow(r - 10);
  return r;
}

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
    markRow(s, r, kOutstandingMarkerColumn, RowKind::Detail, kDetail);
    shortTotal += a.shortAmount.value_or(Money());
    security += a.security;
    ledger += a.ledger;
    bill += a.bill;
    copies += a.copies;
  }
  ++r;
  markRow(s, r, kOutstandingMarkerColumn, RowKind::Blank, kDetail);
  styleBody(s, r, QStringLiteral("0.00"));
  ++r;
  s.setText(r, O::Code, QStringLiteral("Grand Total"));
  s.setNumber(r, O::Short, shortTotal.rounded(2).toDouble());
  s.setNumber(r, O::Security, security.rounded(2).toDouble());
  s.setNumber(r, O::Ledger, ledger.rounded(2).toDouble());
  s.setNumber(r, O::Bill, bill.rounded(2).toDouble());
  s.setNumber(r, O::Copies, double(copies));
  markRow(s, r, kOutstandingMarkerColumn, RowKind::GrandTotal, kTotal);
  styleRow(s, r, arial8(true, SheetColor::Maroon), QStringLiteral("0.00"));
  return r;
}

namespace {

// An amount as the sheet shows it, written again with two decimals; an empty cell stays empty.
QString twoDecimals(const ReportSheet& s, int r, int c) {
  QString shown = s.text(r, c);
  shown.remove(',');
  double v = 0;
  if (shown.trimmed().isEmpty() || !parseTypedNumber(shown, &v)) return shown;
  return fixedDecimals(v, 2);
}

class OutstandingWriter {
 public:
  OutstandingWriter(const ReportSheet& s, OutstandingKind kind)
      : s_(s), agewise_(kind == OutstandingKind::Agewise), columns_(columnsOf(kind)), out_(s) {}

  QStringList lines(int* stopRow) {
    header();
    int r = kOutstandingFirstRow;
    for (;; ++r) {
      // The age-wise sheet keeps no kinds: its body ends at the first row without a code.
      const std::optional<RowKind> kind =
          agewise_ ? (s_.text(r, A::Code).isEmpty() ? std::nullopt : std::optional<RowKind>(RowKind::Detail))
                   : s_.rowKind(r);
      if (r > s_.rowCount() || !kind) break;
      if (out_.count > 61) {
        out_.footer(false, kPageLines);
        header();
      }
      if (*kind == RowKind::GrandTotal) {
        out_.dashes();
        out_.lines << PrnMarker::CondensedOn + PadText(s_.text(r, O::Code), 45, "L") + PrnMarker::CondensedOff +
                          amounts(r);
        out_.lines << QString();
        out_.dashes();
        out_.count += 4;
      } else {
        out_.lines << PrnMarker::CondensedOn + PadText(s_.text(r, O::Code), 8, "L") +
                          PadText(s_.text(r, O::Name), 36, "L") + PrnMarker::CondensedOff + amounts(r);
        out_.lines << QString();
        out_.count += 2;
      }
    }
    out_.footer(true, kPageLines);
    if (stopRow) *stopRow = r;
    return out_.lines;
  }

 private:
  // One line fewer than the usual page.
  static constexpr int kPageLines = 71;

  // The printed figures of a row, in sheet order.
  QString amounts(int r) const {
    QString t;
    for (int c = 0; c < kColumns; ++c) {
      const ColumnSpec& spec = columns_[c];
      if (spec.printed == Printed::TwoDecimals) t += PadText(twoDecimals(s_, r, spec.column), spec.printWidth, "R");
      else if (spec.printed == Printed::AsShown) t += PadText(s_.text(r, spec.column), spec.printWidth, "R");
    }
    return t;
  }
  void header() {
    out_.titles();
    for (int r : {4, 5}) {
      QString t = "\\D\\C"_prn + PadText(s_.text(r, O::Code), 8, "L") + PadText(s_.text(r, O::Name), 39, "L") +
                  "\\c"_prn;
      for (int c = 0; c < kColumns; ++c) {
        const ColumnSpec& spec = columns_[c];
        if (spec.printed != Printed::No) t += PadText(s_.text(r, spec.column), spec.printWidth, "R");
      }
      out_.lines << t + "\\d"_prn;
    }
    out_.dashes();
    out_.count = 7;
  }

  const ReportSheet& s_;
  bool agewise_;
  const ColumnSpec* columns_;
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

void PrnPages::footer(bool last, int pageLines) {
  if (last) lines << QString();
  else dashes();
  lines << QString() << QString();
  lines << PadText(PrnReport::kSignature, PrnReport::kLineWidth, "R");
  for (int n = count + 4; n < pageLines; ++n) lines << QString();
  count = 0;
}

void PrnPages::signature(int pageLines) {
  lines << QString() << QString();
  lines << PadText(PrnReport::kSignature, PrnReport::kLineWidth, "R");
  for (int n = count + 3; n < pageLines; ++n) lines << QString();
  count = 0;
}

bool PrnPages::print(const QString& prefix, QString* path) const {
  PrnReport out(uniquePrintName(prefix));
  if (path) *path = out.path();
  for (const QString& line : lines) out.line(line);
  if (!out.save()) {
    info(kPrintFailedText);
    return false;
  }
  return handToSpooler(out.path());
}

OutstandingPrint printOutstanding(const ReportSheet& sheet, OutstandingKind kind) {
  OutstandingPrint result;
  PrnPages pages(sheet);
  pages.lines = madeAsLongWork([&] { return outstandingPrintLines(sheet, kind, &result.stopRow); });
  result.printed = pages.print(QStringLiteral("os"), &result.path);
  return result;
}

}  // namespace circ

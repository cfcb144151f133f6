#include "ledgers/core/OutstandingSheets.h"

#include "common/core/LongWork.h"
#include "common/core/NumberFormat.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/LedgerBillPrint.h"

namespace circ {

namespace {
constexpr int kColumns = 9;
const QString kDetail = QStringLiteral("det");
const QString kTotal = QStringLiteral("EndTot");

void putMoney(ReportSheet& s, int r, int c, const std::optional<Money>& m) {
  if (m) s.setNumber(r, c, m->toDouble());
}

void styleRow(ReportSheet& s, int r, const SheetFont& font, const QString& format) {
  s.setFont(SheetRange::row(r, 1, kColumns), font);
  s.setAlignment(SheetRange::row(r, 1, 2), HAlign::Left, VAlign::Centre);
  s.setAlignment(SheetRange::row(r, 3, kColumns), HAlign::Right, VAlign::Centre);
  s.setNumberFormat(SheetRange::row(r, 3, kColumns), format);
}
// The agent rows 6 to `last` in one style: a range format is one pass, not one per row.
void styleBody(ReportSheet& s, int last, const QString& format) {
  if (last < kOutstandingFirstRow) return;
  s.setFont({kOutstandingFirstRow, 1, last, kColumns}, arial8(false));
  s.setAlignment({kOutstandingFirstRow, 1, last, 2}, HAlign::Left, VAlign::Centre);
  s.setAlignment({kOutstandingFirstRow, 3, last, kColumns}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({kOutstandingFirstRow, 3, last, kColumns}, format);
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
  // The agewise sheet writes its empty second captions as texts, as the report always did.
  const std::vector<TwoRowHead> agewiseHeads = {{"Code", {}, 1750},          {"Agent Name", {}, 8000},
                                                {"Opening", "Balance", 2500}, {"Bill", "", 2500},
                                                {"Collection", "", 2500},     {"Closing", "Balance", 2500},
                                                {"< 6 Month", "", 2500},      {"< 9 Months", "", 2500},
                                                {"> 9 Months", "", 2500}};
  const std::vector<TwoRowHead> periodHeads = {{"Code", {}, 1750},         {"Agent Name", {}, 8000},
                                               {"Short", "Amount", 2500},   {"Security", "Balance", 2500},
                                               {"Ledger", "Balance", 2500}, {"Bill", "Amount", 2500},
                                               {"Copy", {}, 2000},          {{}, {}, 0},
                                               {{}, {}, 0}};
  layOutTwoRowHeads(s,
                    {"ZQ - " + productName, unitName,
                     agewise ? QStringLiteral("Agewise Creditors Report ") : QStringLiteral("Outstanding Report ")},
                    agewise ? agewiseHeads : periodHeads);
  // The period sheet's rows carry their markers for the printout in a column of their own.
  s.setMarkerColumn(agewise ? 0 : kOutstandingMarkerColumn);
}

int writeAgewise(ReportSheet& s, const std::vector<AgewiseAgent>& agents) {
  s.clearFromRow(kOutstandingFirstRow);
  int r = kOutstandingFirstRow - 1;
  for (const AgewiseAgent& a : agents) {
    if (a.idle()) continue;
    ++r;
    s.setText(r, 1, a.code);
    s.setText(r, 2, a.name);
    s.setNumber(r, 3, a.opening.toDouble());
    s.setNumber(r, 4, a.bills.toDouble());
    s.setNumber(r, 5, a.collections.toDouble());
    s.setNumber(r, 6, a.closing().toDouble());
    const AgeBuckets b = ageBalance(a.opening, a.bills, a.collections, a.previousQuarter);
    putMoney(s, r, 7, b.recent);
    putMoney(s, r, 8, b.previous);
    putMoney(s, r, 9, b.oldest);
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
    s.setText(r, 1, a.code);
    s.setText(r, 2, a.name);
    putMoney(s, r, 3, a.shortAmount);
    s.setNumber(r, 4, a.security.toDouble());
    s.setNumber(r, 5, a.ledger.toDouble());
    s.setNumber(r, 6, a.bill.toDouble());
    s.setNumber(r, 7, double(a.copies));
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
  s.setText(r, 1, QStringLiteral("Grand Total"));
  s.setNumber(r, 3, shortTotal.rounded(2).toDouble());
  s.setNumber(r, 4, security.rounded(2).toDouble());
  s.setNumber(r, 5, ledger.rounded(2).toDouble());
  s.setNumber(r, 6, bill.rounded(2).toDouble());
  s.setNumber(r, 7, double(copies));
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
      : s_(s), agewise_(kind == OutstandingKind::Agewise), out_(s) {}

  QStringList lines(int* stopRow) {
    header();
    int r = kOutstandingFirstRow;
    for (;; ++r) {
      // The age-wise sheet keeps no kinds: its body ends at the first row without a code.
      const std::optional<RowKind> kind =
          agewise_ ? (s_.text(r, 1).isEmpty() ? std::nullopt : std::optional<RowKind>(RowKind::Detail)) : s_.rowKind(r);
      if (r > s_.rowCount() || !kind) break;
      if (out_.count > 61) {
        out_.footer(false, kPageLines);
        header();
      }
      if (*kind == RowKind::GrandTotal) {
        out_.dashes();
        out_.lines << PrnMarker::CondensedOn + PadText(s_.text(r, 1), 45, "L") + PrnMarker::CondensedOff + amounts(r);
        out_.lines << QString();
        out_.dashes();
        out_.count += 4;
      } else {
        out_.lines << PrnMarker::CondensedOn + PadText(s_.text(r, 1), 8, "L") + PadText(s_.text(r, 2), 36, "L") +
                          PrnMarker::CondensedOff + amounts(r);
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

  QString amounts(int r) const {
    QString t = PadText(twoDecimals(s_, r, 4), 10, "R") + PadText(twoDecimals(s_, r, 5), 10, "R") +
                PadText(twoDecimals(s_, r, 6), 10, "R") + PadText(s_.text(r, 7), 8, "R");
    if (agewise_) t += PadText(twoDecimals(s_, r, 8), 9, "R");
    return t;
  }
  void header() {
    out_.titles();
    for (int r : {4, 5}) {
      QString t = "\\D\\C"_prn + PadText(s_.text(r, 1), 8, "L") + PadText(s_.text(r, 2), 39, "L") + "\\c"_prn;
      for (int c : {4, 5, 6}) t += PadText(s_.text(r, c), 10, "R");
      t += PadText(s_.text(r, 7), 8, "R");
      if (agewise_) t += PadText(s_.text(r, 8), 9, "R");
      out_.lines << t + "\\d"_prn;
    }
    out_.dashes();
    out_.count = 7;
  }

  const ReportSheet& s_;
  bool agewise_;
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

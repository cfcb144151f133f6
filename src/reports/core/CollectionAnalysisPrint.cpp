// The collection analysis chart as the text report "os.prn": ten of the sheet's columns, a
// seven-line page header (three titles, the two caption rows between dash lines), blocks for the
// group headings and totals, pages broken before a row met at 62 lines or more.
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionAnalysis.h"

namespace circ {

namespace {

// The row kinds as the print tells them apart.
enum class LineKind { Agent, Heading, SubTotal, GrandTotal };

QList<PrnField> fieldsFor(LineKind k) {
  const int w1 = k == LineKind::Heading ? 23 : k == LineKind::SubTotal ? 10 : 8;
  const int w2 = k == LineKind::Heading ? 8 : k == LineKind::SubTotal ? 8 : 10;
  const int w3 = k == LineKind::Heading ? 10 : 23;
  const QString l = QStringLiteral("L"), r = QStringLiteral("R");
  namespace C = CollectionCol;
  return {{C::Serial, w1, l},           {C::Code, w2, l},        {C::Name, w3, l},
          {C::Opening, 10, r},          {C::Arrear, 10, r},      {C::CurrentBill, 10, r},
          {C::Dishonoured, 8, r},       {C::ReceiptTotal, 9, r}, {C::NetBalance, 8, r},
          {C::SecurityBalance, 10, r}};
}

}  // namespace

PrnOutcome printCollectionAnalysis(const ReportSheet& sheet, CollectionVariant v) {
  const bool live = v == CollectionVariant::Live;
  const int first = CollectionAnalysis::kFirstRow;
  // The live sheet's body is the rows down to the grand total; a sheet without one has nothing
  // to print. The older sheet prints down to its first row no layout finished.
  int grandRow = 0;
  for (int r = first; r <= sheet.rowCount() && !grandRow; ++r)
    if (sheet.rowKind(r) == RowKind::GrandTotal) grandRow = r;

  PrnFrame f;
  f.fileName = QStringLiteral("os");
  f.header = standardPageHeader(sheet, 4, fieldsFor(LineKind::Agent));
  f.header.titles[2].width = 80;  // the title names the category, the period and the till date
  const QList<PrnField> agentFields = fieldsFor(LineKind::Agent);
  f.header.columnLine = "\\D\\C"_prn + PrnReport::fields(sheet, 4, agentFields) + "\\d\\c"_prn;
  f.header.secondColumnLine = "\\D\\C"_prn + PrnReport::fields(sheet, 5, agentFields) + "\\d\\c"_prn;
  f.countAfterHeader = 7;
  f.firstBodyRow = first;
  f.breakLine = 61;
  // The kinds as the print tells them apart; a live row no layout finished is a heading when it
  // has a name, else a spacer, and so is a live heading without a name.
  f.kindOf = [&sheet, grandRow, live](int r) -> std::optional<RowKind> {
    if (live && (!grandRow || r > grandRow)) return std::nullopt;
    const std::optional<RowKind> kind = sheet.rowKind(r);
    const RowKind liveHeading = sheet.text(r, 1).isEmpty() ? RowKind::Blank : RowKind::GroupHeading;
    if (!kind) return live ? std::optional<RowKind>(liveHeading) : std::nullopt;
    return *kind == RowKind::GroupHeading && live ? liveHeading : *kind;
  };
  // Spacers and blank rows print as agent lines (of empty fields).
  f.writeRow = [&sheet](PrnReport& out, PrnRow& row) {
    LineKind k = LineKind::Agent;
    if (row.kind == RowKind::SubTotal) k = LineKind::SubTotal;
    else if (row.kind == RowKind::GrandTotal) k = LineKind::GrandTotal;
    else if (row.kind == RowKind::GroupHeading) k = LineKind::Heading;
    const QString text = PrnReport::fields(sheet, row.row, fieldsFor(k));
    if (k == LineKind::Agent) {
      out.line("\\C"_prn + text + "\\c"_prn);
      return;
    }
    out.dashLine();
    out.line("\\C\\D"_prn + text + "\\c\\d"_prn);
    out.dashLine();
  };
  // The last page's footer opens with an empty line in place of the dash line.
  f.lastFooter = [](PrnReport& out, int count) {
    out.emptyLine();
    out.emptyLine();
    out.emptyLine();
    out.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, QStringLiteral("R")));
    for (int n = count + 4; n <= 71; ++n) out.emptyLine();
  };
  return printSheet(sheet, f);
}

}  // namespace circ

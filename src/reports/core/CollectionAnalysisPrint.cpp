// The collection analysis chart as the text report "os.prn": its declared printed columns, a
// seven-line page header (three titles, the two caption rows between dash lines), blocks for the
// group headings and totals, pages broken before a row met at 62 lines or more.
#include "common/core/ColumnPrint.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionAnalysis.h"

namespace circ {

namespace {

// The row kinds as the print tells them apart.
enum class LineKind { Agent, Heading, SubTotal, GrandTotal };

// The declared fields; a heading and a sub-total give the first three their own widths (the
// heading's text and the sub-total's caption run over the agent's serial and code).
QList<PrnField> fieldsFor(LineKind k) {
  namespace C = CollectionCol;
  QList<ReportColumn> columns = collectionColumns();
  const auto widths = [&columns](int serial, int code, int name) {
    columns[C::Serial - 1].printWidth = serial;
    columns[C::Code - 1].printWidth = code;
    columns[C::Name - 1].printWidth = name;
  };
  if (k == LineKind::Heading) widths(23, 8, 10);
  else if (k == LineKind::SubTotal) widths(10, 8, 23);
  return printFields(columns);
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

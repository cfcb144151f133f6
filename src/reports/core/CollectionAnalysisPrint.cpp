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
  return {{1, w1, l}, {2, w2, l}, {3, w3, l}, {5, 10, r}, {6, 10, r},
          {7, 10, r}, {11, 8, r}, {16, 9, r}, {18, 8, r}, {20, 10, r}};
}

// The marker each form writes for a row kind.
struct Markers {
  QString agent, heading, subTotal, grand;
};

}  // namespace

PrnOutcome printCollectionAnalysis(const ReportSheet& sheet, CollectionVariant v) {
  const bool live = v == CollectionVariant::Live;
  const Markers m = live ? Markers{QStringLiteral("r"), QString(), QStringLiteral("st"), QStringLiteral("gt")}
                         : Markers{QStringLiteral("x"), QStringLiteral("pname"), QStringLiteral("SubTotal"),
                                   QStringLiteral("GTot")};
  const int first = CollectionAnalysis::kFirstRow, col = CollectionAnalysis::kMarkerColumn;
  // The live sheet marks neither its promoter rows nor its spacers: its body is the rows down to
  // the grand total; a sheet without one has nothing to print.
  int grandRow = 0;
  for (int r = first; r <= sheet.rowCount() && !grandRow; ++r)
    if (sheet.text(r, col) == m.grand) grandRow = r;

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
  f.markerColumn = col;
  if (live)
    f.markerOf = [&sheet, grandRow](int r) -> QString {
      if (!grandRow || r > grandRow) return {};
      const QString marker = sheet.text(r, CollectionAnalysis::kMarkerColumn);
      if (!marker.isEmpty()) return marker;
      return sheet.text(r, 1).isEmpty() ? QStringLiteral("blank") : QStringLiteral("heading");
    };
  f.writeRow = [&sheet, m, live](PrnReport& out, PrnRow& row) {
    LineKind k = LineKind::Agent;
    if (row.marker == m.subTotal) k = LineKind::SubTotal;
    else if (row.marker == m.grand) k = LineKind::GrandTotal;
    else if (live ? row.marker == QLatin1String("heading") : row.marker == m.heading) k = LineKind::Heading;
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

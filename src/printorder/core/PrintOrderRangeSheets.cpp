#include "printorder/core/PrintOrderRangeSheets.h"

#include <QLocale>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/PrnText.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentRecord.h"

namespace circ {

namespace {

namespace C = RangeCol;

ReportLayout rangeLayout(const QString& firstCaption, int firstWidth, bool eveningPaper) {
  constexpr int P = 10;  // a figure's printed width
  return ReportLayout(
      ReportLayout::Form::Standard,
      namedColumns({{C::Caption, {.caption = firstCaption, .width = firstWidth, .printWidth = 30}},
                    {C::Sales, {"Sales", 3000, true, {}, {}, false, P, "R"}},
                    {C::Scheme, {eveningPaper ? "Sponsored" : "Scheme", 2500, true, {}, {}, false, P, "R"}},
                    {C::Free, {"Free", 2500, true, {}, {}, false, P, "R"}},
                    {C::Spare, {"", 0, true, {}, {}, false, P, "R"}},
                    {C::Total, {"Total", 2500, true, {}, {}, false, P, "R"}},
                    {C::Spare2, {"", 0, true}},
                    {C::Marker, {"", 150, true}}}),
      C::Marker);
}

// The marker the workbook keeps on a row of figures.
const QString kFigureMarker = QStringLiteral("gtot");
const QString kTotalCaption = QStringLiteral("Total");

SheetFont rowFont(bool bold, Rgb colour) {
  SheetFont f = ReportFonts::body(RowKind::Detail);
  f.bold = bold;
  f.colour = colour;
  return f;
}

// A row of figures: the caption, sales, scheme, free with the bonus copies and the total; a
// total row is a sub total by its kind.
void figureRow(ReportSheet& s, const ReportLayout& l, int r, const QString& caption, const DayFigures& f, bool total) {
  s.setText(r, C::Caption, caption);
  s.setNumber(r, C::Sales, f.sale);
  s.setNumber(r, C::Scheme, f.scheme);
  s.setNumber(r, C::Free, f.freeWithBonus());
  s.setNumber(r, C::Total, f.total());
  l.finishRow(s, r, total ? RowKind::SubTotal : RowKind::Detail, kFigureMarker);
  if (total) s.setFont({r, C::Caption, r, l.columnCount()}, rowFont(true, kDarkRed));
}

// A row of its first cell alone, with no marker (a day's heading, a holiday).
void captionRow(ReportSheet& s, const ReportLayout& l, int r, const QString& caption, Rgb colour) {
  s.setText(r, C::Caption, caption);
  s.setFont({r, C::Caption, r, l.columnCount()}, rowFont(true, colour));
}

}  // namespace

const ReportLayout& consolidatedLayout(bool eveningPaper) {
  static const ReportLayout daily = rangeLayout("Unit Name", 12100, false);
  static const ReportLayout evening = rangeLayout("Unit Name", 12100, true);
  return eveningPaper ? evening : daily;
}

const ReportLayout& registerLayout(bool eveningPaper) {
  static const ReportLayout daily = rangeLayout("Date", 5000, false);
  static const ReportLayout evening = rangeLayout("Date", 5000, true);
  return eveningPaper ? evening : daily;
}

QString consolidatedTitle(const QDate& from) { return "Consolidated Print Order on " + shortDate(from); }

QString registerTitle(const QDate& from, const QDate& to) {
  return "Print Order Register From " + shortDate(from) + " To " + shortDate(to);
}

void layOutConsolidated(ReportSheet& sheet, bool eveningPaper) {
  consolidatedLayout(eveningPaper)
      .apply(sheet, {kCompanySheetTitle, QStringLiteral("ALL UNITS -") + QStringLiteral("CORPORATE"),
                     QStringLiteral("Consolidated Print Order")});
}

void layOutRegister(ReportSheet& sheet, bool eveningPaper, const QString& unitName, const QDate& from,
                    const QDate& to) {
  registerLayout(eveningPaper).apply(sheet, {kCompanySheetTitle, unitName, registerTitle(from, to)});
}

int fillConsolidated(ReportSheet& s, bool eveningPaper, const ConsolidatedPrintOrder& report, const QDate& from) {
  const ReportLayout& l = consolidatedLayout(eveningPaper);
  l.setTitle(s, consolidatedTitle(from));
  int r = l.headerRow();
  for (const ConsolidatedDay& day : report.days) {
    r = r == l.headerRow() ? r + 1 : r + 2;
    s.raiseRowCount(r + 2 + int(day.units.size()) + 1);
    captionRow(s, l, r, QLocale::c().toString(day.day, QStringLiteral("dd-MMMM-yyyy")), SheetColor::Maroon);
    for (const ConsolidatedUnitRow& u : day.units) {
      figureRow(s, l, ++r, u.unitName, u.figures, false);
      // The newest rows stay in sight.
      if (r > 17) s.setTopRow(r - 17);
    }
    r += 2;
    figureRow(s, l, r, kTotalCaption, day.total, true);
  }
  if (r > 20) s.setTopRow(r - 20);
  return r;
}

int fillRegister(ReportSheet& s, bool eveningPaper, const PrintOrderRegister& report) {
  const ReportLayout& l = registerLayout(eveningPaper);
  int r = l.headerRow();
  auto keepInView = [&s](int row) {
    if (row > 15) s.setTopRow(row - 15);
  };
  s.raiseRowCount(r + int(report.rows.size()) + 2);
  for (const RegisterRow& row : report.rows) {
    ++r;
    if (row.holiday)
      captionRow(s, l, r, shortDate(row.day) + QStringLiteral("        HOLIDAY"), kDarkRed);
    else
      figureRow(s, l, r, shortDate(row.day), row.figures, false);
    keepInView(r);
  }
  r += 2;
  figureRow(s, l, r, kTotalCaption, report.total, true);
  keepInView(r);
  return r;
}

void printTotalForm(PrnReport& out, const ReportSheet& s, int row, const QList<PrnField>& fields) {
  out.dashLine();
  out.line("\\D"_prn + PrnReport::fields(s, row, fields) + "\\d"_prn);
}

PrnFrame rangePrintout(const ReportSheet& s, int lastRow) {
  // Both sheets print the same fields.
  const ReportLayout& layout = consolidatedLayout(false);
  const QList<PrnField> detail = printFields(layout.columns());
  PrnFrame f = tablePrintout(s, layout, {.fileName = "odr"});
  // The register's title with both dates is longer than a title line; it prints whole.
  f.header.titles[2].width = std::max(40, int(f.header.titles[2].text.size()));
  f.countAfterHeader = 3;
  f.lastLine = 72;
  // Every row up to the row counter is printed; a row no layout finished (a day's heading, a
  // holiday, an empty row) prints as the heading of its own it is.
  f.kindOf = [&s, lastRow](int row) -> std::optional<RowKind> {
    if (row > lastRow) return std::nullopt;
    return s.rowKind(row).value_or(RowKind::GroupHeading);
  };
  f.writeRow = [&s, detail, body = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GroupHeading) {
      out.line(s.text(row.row, C::Caption));  // a day's heading, a holiday, or an empty line
    } else if (row.kind == RowKind::SubTotal) {
      printTotalForm(out, s, row.row, detail);
    } else {
      body(out, row);
    }
  };
  return f;
}

}  // namespace circ

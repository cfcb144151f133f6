/*
 * Lays out, fills and prints the despatch list, with a row per agent, and the print order sheet,
 * with a row per group. One pass over the report's groups fills both sheets, each with its own row
 * counter, and finishing a row records its kind. The printouts work from the sheets alone: they
 * read cell texts and row kinds back, not the report. A sheet therefore has to be laid out first,
 * then filled, then printed, and a row left unfinished has no kind to print by.
 */
#include "printorder/core/PrintOrderSheets.h"

#include "common/core/ColumnPrint.h"
#include "common/core/NamedColumns.h"
#include "common/core/PrnText.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {

namespace D = DespatchCol;
namespace P = PrintOrderCol;

// Only the scheme caption differs between the two papers; columns and widths are the same, which
// lets the printout use either layout's fields.
ReportLayout printOrderLayoutWith(const QString& schemeCaption) {
  constexpr int F = 7;  // a figure's printed width
  return ReportLayout(ReportLayout::Form::Compact,
                      namedColumns({{P::Edition, {.caption = "Edition", .width = 12500, .printWidth = 20}},
                                    {P::Sales, {"Sales", 3500, true, {}, {}, false, F, "R"}},
                                    {P::Scheme, {schemeCaption, 2000, true, {}, {}, false, F, "R"}},
                                    {P::Free, {"Free", 2000, true, {}, {}, false, F, "R"}},
                                    {P::Bonus, {"Bonus", 0, true}},
                                    {P::Total, {"Total", 2500, true, {}, {}, false, F, "R"}},
                                    {P::Spare, {"", 0, true}},
                                    {P::Marker, {"", 0}}}),
                      P::Marker);
}

// Writes zero as "0", so a sum row has no blank figures, unlike an agent's row.
void setCount(ReportSheet& s, int r, int c, int value) { s.setText(r, c, QString::number(value)); }

// A sub-total or grand-total row of the despatch list; its figures are texts.
void despatchSums(ReportSheet& s, int r, const QString& caption, const CopySums& sums, RowKind kind) {
  s.setText(r, D::Code, caption);
  setCount(s, r, D::Sale, sums.sale);
  setCount(s, r, D::Scheme, sums.scheme);
  setCount(s, r, D::BillableFree, sums.billableFree);
  setCount(s, r, D::Free, sums.freeWithBonus());
  // The bonus is already inside the Free figure written above; this zero-width column repeats it
  // alone, so adding up the row's cells would count it twice.
  setCount(s, r, D::Bonus, sums.bonus);
  setCount(s, r, D::Total, sums.total());
  despatchLayout().finishRow(s, r, kind);
}

// A row of the print order sheet: the group's (or the report's) figures, as texts.
void printOrderSums(ReportSheet& s, const ReportLayout& l, int r, const QString& caption, const CopySums& sums,
                    RowKind kind, const QString& marker) {
  // The Bonus column stays unfilled here; bonus copies show only within Free.
  s.setText(r, P::Edition, caption);
  setCount(s, r, P::Sales, sums.sale);
  setCount(s, r, P::Scheme, sums.scheme);
  setCount(s, r, P::Free, sums.freeWithBonus());
  setCount(s, r, P::Total, sums.total());
  l.finishRow(s, r, kind, marker);
}

// An agent's row: the copy columns that some line reached hold numbers, the others stay blank.
void agentRow(ReportSheet& s, int r, const PrintOrderAgent& a) {
  s.setText(r, D::Code, a.code);
  s.setText(r, D::Name, a.nameAndLocation());
  const CopySums& c = a.copies;
  // The test is on the number of lines, not of copies: an agent whose sale lines add up to 0 shows
  // 0, one without sale lines shows a blank.
  if (a.saleLines) s.setNumber(r, D::Sale, c.sale);
  if (a.schemeLines) s.setNumber(r, D::Scheme, c.scheme);
  if (a.billableFreeLines) s.setNumber(r, D::BillableFree, c.billableFree);
  // A bonus alone also fills the cell: with no free lines and a bonus of 1 the agent shows 1 under
  // Free.
  if (a.freeLines || c.bonus) s.setNumber(r, D::Free, c.freeWithBonus());
  s.setNumber(r, D::Total, c.total());
  despatchLayout().finishRow(s, r, RowKind::Detail);
}

void groupHeading(ReportSheet& s, int r, const QString& name) {
  s.setText(r, D::Code, name);
  despatchLayout().finishRow(s, r, RowKind::GroupHeading);
}

}  // namespace

const ReportLayout& despatchLayout() {
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns({
                                       {D::Code, {.caption = "Code", .width = 1800, .printWidth = 10}},
                                       {D::Name, {.caption = "Agent Name", .width = 17350, .printWidth = 30}},
                                       {D::Sale, {"Sale", 2000, true, {}, {}, false, 10, "R"}},
                                       {D::Scheme, {"Scheme", 2000, true, {}, {}, false, 10, "R"}},
                                       {D::BillableFree, {"Billable Free", 0, true}},
                                       {D::Free, {"Free", 1750, true, {}, {}, false, 10, "R"}},
                                       {D::Bonus, {"Bonus", 0, true}},
                                       {D::Total, {"Total", 2850, true, {}, {}, false, 10, "R"}},
                                       {D::Marker, {"", 0}},
                                   }),
                                   D::Marker);
  return layout;
}

// Both layouts are built once, on the first call, and live until the program ends, so callers may
// keep the reference.
const ReportLayout& printOrderLayout(bool eveningPaper) {
  static const ReportLayout daily = printOrderLayoutWith("Scheme");
  static const ReportLayout evening = printOrderLayoutWith("Spons");
  return eveningPaper ? evening : daily;
}

void layOutDespatch(ReportSheet& sheet, const TitleNames& names, const QString& title) {
  despatchLayout().apply(sheet, standardTitles(names, title));
}

// The flag should match the report's eveningPaper: the fill picks its layout by that and sets no
// column captions itself.
void layOutPrintOrder(ReportSheet& sheet, bool eveningPaper) {
  printOrderLayout(eveningPaper).apply(sheet, {QStringLiteral("Print Order")});
}

// Returns the last row written on the despatch list; the print order sheet's counter is not handed
// back. With header row h and groups of 3 and 2 agents, the list has headings at h+1 and h+7, sub
// totals at h+5 and h+10 and the grand total at h+12, while the print order sheet has its groups
// at h+1 and h+2 and its total at h+4.
int fillPrintOrderSheets(ReportSheet& d, ReportSheet& p, const PrintOrder& report, const QString& groupName) {
  const ReportLayout& dl = despatchLayout();
  const ReportLayout& pl = printOrderLayout(report.eveningPaper);
  dl.clearBody(d);
  pl.clearBody(p);
  dl.setTitle(d, despatchTitle(report.day, groupName));
  pl.setTitle(p, printOrderTitle(report.day, groupName));
  int r = dl.headerRow();
  int po = pl.headerRow();
  int lastAgentRow = 0;
  for (size_t g = 0; g < report.groups.size(); ++g) {
    const PrintOrderGroup& group = report.groups[g];
    // The empty row is finished too, since a row without a kind would end the printed list here.
    if (g > 0) dl.finishRow(d, ++r, RowKind::Blank);
    groupHeading(d, ++r, group.name);
    for (const PrintOrderAgent& a : group.agents) {
      agentRow(d, ++r, a);
      // Leaves room for what can follow before the next agent raises the count again: sub total,
      // blank row, heading and that agent's row.
      d.raiseRowCount(r + 5);
      lastAgentRow = r;
    }
    despatchSums(d, ++r, QStringLiteral("Sub Total"), group.sums, RowKind::SubTotal);
    // The kind is Detail, so the group prints as an ordinary line, while the marker cell carries
    // the sub total's marker.
    printOrderSums(p, pl, ++po, group.name, group.sums, RowKind::Detail, rowMarker(RowKind::SubTotal));
  }
  // An empty report gets no total rows on either sheet.
  if (report.empty()) return r;
  dl.finishRow(d, ++r, RowKind::Blank);
  despatchSums(d, ++r, QStringLiteral("Grand Total"), report.totals, RowKind::GrandTotal);
  pl.finishRow(p, ++po, RowKind::Blank);
  printOrderSums(p, pl, ++po, QStringLiteral("Total"), report.totals, RowKind::GrandTotal,
                 rowMarker(RowKind::GrandTotal));
  // The newest agent rows stay in view, as when the list was filled row by row.
  if (lastAgentRow > 15) d.setTopRow(lastAgentRow - 4);
  return r;
}

PrnFrame despatchPrintout(const ReportSheet& s) {
  DespatchListFormat f;
  f.detail = printFields(despatchLayout().columns());
  // A total's caption runs two characters into the name's field.
  f.total = f.detail;
  // "Grand Total" has 11 characters and the code field 10. Moving two from the name gives 12 + 28
  // instead of 10 + 30, so the figures stay in their columns.
  f.total[0].width += 2;
  f.total[1].width -= 2;
  f.headerRow = despatchLayout().headerRow();
  f.firstBodyRow = despatchLayout().firstBodyRow();
  return despatchPrintout(s, f);
}

PrnFrame despatchPrintout(const ReportSheet& s, const DespatchListFormat& format) {
  PrnFrame f;
  f.fileName = QStringLiteral("dlist");
  f.header = standardPageHeader(s, format.headerRow, format.detail);
  // Replaces the header's column line with the sheet's own caption row, set between the format's
  // caption codes.
  f.header.columnLine =
      format.captionsOn + PrnReport::fields(s, format.headerRow, format.detail) + format.captionsOff;
  f.firstBodyRow = format.firstBodyRow;
  f.breakLine = 64;
  // The rows' kinds as the layout left them; the list ends at the first row it did not finish.
  f.byRowKind = true;
  // The format is copied because the caller's may be a local, but the sheet is held by reference
  // and must outlive the returned frame.
  f.writeRow = [&s, format](PrnReport& out, PrnRow& row) {
    auto totalLine = [&] { out.line(format.totalOn + PrnReport::fields(s, row.row, format.total) + format.totalOff); };
    switch (*row.kind) {
      case RowKind::GroupHeading:
        if (!row.firstBodyRow) out.emptyLine();
        out.line("\\E"_prn + PadText(s.text(row.row, format.headingColumn), 35, "L") + "\\e"_prn);
        out.emptyLine();
        break;
      case RowKind::SubTotal:
        out.dashLine();
        totalLine();
        out.dashLine();
        break;
      case RowKind::GrandTotal:
        out.dashLine();
        totalLine();
        break;
      case RowKind::Blank:
        // Without this flag a blank row falls through and prints as a detail line, with the detail
        // codes around its fields.
        if (format.blankRowsEmpty) {
          out.emptyLine();
          break;
        }
        [[fallthrough]];
      case RowKind::Detail:
        out.line(format.detailOn + PrnReport::fields(s, row.row, format.detail) + format.detailOff);
        break;
    }
  };
  return f;
}

// The first two titles come from the despatch list, as the print order sheet is laid out with a
// single title; both sheets must be laid out even to print this one.
PrnFrame printOrderPrintout(const ReportSheet& d, const ReportSheet& p, const QDate& day) {
  // The edition's name, then its figures emphasised.
  const QList<PrnField> fields = printFields(printOrderLayout(false).columns());
  // Relies on the edition being the first printed column; everything after it counts as a figure.
  const QList<PrnField> name = fields.first(1);
  const QList<PrnField> figures = fields.sliced(1);
  PrnFrame f;
  f.fileName = printOrderPrnName(day);
  f.header.titles[0] = {d.text(1, 1), 40, "\\E\\D"_prn, "\\e\\d"_prn};
  f.header.titles[1] = {d.text(2, 1), 40, "\\E\\C"_prn, "\\e\\c"_prn};
  f.header.titles[2] = {p.text(1, 1), 40, "\\E\\D\\C"_prn, "\\e\\d\\c"_prn};
  const int header = printOrderLayout(false).headerRow();
  f.header.columnLine = "\\D"_prn + PrnReport::fields(p, header, name) + "\\E"_prn + PrnReport::fields(p, header, figures) +
                        "\\d\\e"_prn;
  f.byRowKind = true;
  f.firstBodyRow = header + 1;
  f.countAfterHeader = 3;
  f.lastLine = 72;
  f.writeRow = [&p, name, figures](PrnReport& out, PrnRow& row) {
    // The total gets a dash line and an empty line before it, and its name is emphasised as well;
    // in other rows only the figures are.
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.emptyLine();
      out.line("\\D"_prn + PrnReport::fields(p, row.row, name) + "\\E"_prn + PrnReport::fields(p, row.row, figures) + "\\d\\e"_prn);
      row.skipRows = 1;
    } else {
      out.emptyLine();
      out.line(PrnReport::fields(p, row.row, name) + "\\E"_prn + PrnReport::fields(p, row.row, figures) + "\\e"_prn);
    }
  };
  return f;
}

}  // namespace circ

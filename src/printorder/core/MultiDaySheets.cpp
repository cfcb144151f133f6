#include "printorder/core/MultiDaySheets.h"

#include <algorithm>

#include "common/core/DateFormat.h"
#include "printorder/core/PrintOrderSheets.h"

namespace circ {

namespace {

QString dateHeader(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yy")); }

SheetFont rowFont(RowKind kind, bool bold, Rgb colour) {
  SheetFont f = ReportFonts::body(kind);
  f.bold = bold;
  f.colour = colour;
  return f;
}

}  // namespace

ReportLayout multiDayDespatchLayout(const MultiDaySheetSpec& spec) {
  QList<ReportColumn> cols{{"Sl.No", 1200},
                           {"Code", 1800},
                           {"Agent Name & Location", 10000},
                           {"Promoter", 5000},
                           {"", spec.rules.areaNameColumn ? 5000 : 0},
                           {"Edition", 6000}};
  if (!spec.despatchCaptionsOnly) {
    for (const QDate& d : spec.dates) cols.append({dateHeader(d), 2000, true});
    cols.append({"Diff", ReportSheet::kDefaultColumnWidth, true});
    if (spec.hasLnh()) cols.append({"LNH", 2000});
  }
  cols.append({"", 0});
  return ReportLayout(ReportLayout::Form::Standard, cols);
}

ReportLayout multiDaySummaryLayout(const MultiDaySheetSpec& spec) {
  QList<ReportColumn> cols{{"Sl.No", 1200}, {"Category", 5000}, {"", 0}, {"", 0}, {"", 0}};
  if (!spec.summaryCaptionsOnly) {
    for (const QDate& d : spec.dates)
      cols.append({dateHeader(d), spec.pickMode ? ReportSheet::kDefaultColumnWidth : 2000, true});
    cols.append({"Diff", ReportSheet::kDefaultColumnWidth, true});
  }
  cols.append({"", 0});
  return ReportLayout(ReportLayout::Form::Standard, cols);
}

void layOutMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDaySheetSpec& spec) {
  QStringList titles =
      standardTitles("Multi Days Print Order From " + shortDate(spec.from) + "   To " + shortDate(spec.to));
  multiDayDespatchLayout(spec).apply(despatch, titles);
  titles[2] = spec.rules.summaryTitle(spec.category);
  multiDaySummaryLayout(spec).apply(summary, titles);
  // Rows that Avoid Zero hid in an earlier report are shown again.
  for (int r = 5; r <= despatch.rowCount(); ++r)
    if (despatch.rowHeight(r) != ReportSheet::kDefaultRowHeight) despatch.setRowHeight(r, ReportSheet::kDefaultRowHeight);
}

MultiDaySheets fillMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName) {
  const ReportLayout dl = multiDayDespatchLayout(spec);
  const ReportLayout sl = multiDaySummaryLayout(spec);
  dl.clearBody(despatch);
  sl.clearBody(summary);
  for (ReportSheet* s : {&despatch, &summary}) {
    s->setText(2, 1, unitName);
    s->setFont(SheetRange::cell(2, 1), ReportFonts::title(2));
  }
  despatch.setText(3, 1, "Multi Days From " + shortDate(spec.from) + " To " + shortDate(spec.to));

  const bool reported = report.anyReported();
  const int dates = int(report.dates.size());
  const int diff = spec.diffColumn();

  GroupedSheetOptions o;
  o.serialColumn = 1;
  o.serialAsText = true;
  o.captionColumn = 1;
  o.summarySerialColumn = 1;
  o.summaryNameColumn = 2;
  o.summaryNumberShift = -1;
  for (int i = 0; i < dates; ++i)
    if (!report.holidays[i]) o.totals.insert(7 + i, TotalRule::Sum);
  if (reported) o.totals.insert(diff, TotalRule::Sum);
  switch (report.category) {
    case MultiDayCategory::Promoter:
    case MultiDayCategory::Edition:
    case MultiDayCategory::Area: {
      GroupLevel g;
      g.headingFont = rowFont(RowKind::GroupHeading, true, SheetColor::Maroon);
      g.keyWhenNoName = false;
      g.totalCaption = QStringLiteral("SubTotal");
      g.totalFont = rowFont(RowKind::SubTotal, true, SheetColor::Black);
      g.blankRowsAfterTotal = 1;
      g.summaryFont = rowFont(RowKind::Detail, false, SheetColor::Maroon);
      o.levels = {g};
      break;
    }
    case MultiDayCategory::Route: {
      // Agents in route order without headings; one SubTotal after the last.
      GroupLevel g;
      g.heading = false;
      g.totalCaption = QStringLiteral("SubTotal");
      g.totalFont = rowFont(RowKind::SubTotal, true, SheetColor::Black);
      g.blankRowsAfterTotal = 1;
      g.inSummary = false;
      o.levels = {g};
      break;
    }
    case MultiDayCategory::None:
      // Two empty rows between the last agent and the Grand Total, as under a group.
      o.blankRowsBeforeGrand = 2;
      o.summaryBlankRowsBeforeGrand = 0;
      break;
  }
  if (report.agents.empty()) {
    // No agent: the Grand Total stands where it would three rows below a last agent.
    o.blankRowsBeforeGrand = 2;
    o.summaryBlankRowsBeforeGrand = 0;
  }

  GroupedSheet g(o);
  const bool route = report.category == MultiDayCategory::Route;
  for (const MultiDayAgent& a : report.agents) {
    GroupedItem& it = route ? g.add({QString()}) : g.add({a.groupCode}, {a.groupName});
    it.text(2, a.code).text(3, a.name + QStringLiteral(", ") + a.location).text(4, a.promoterName);
    if (spec.rules.areaNameColumn) it.text(5, a.areaName);
    it.text(6, a.editionName);
    for (int i = 0; i < dates; ++i)
      if (a.copies[i]) it.count(7 + i, *a.copies[i]);
    if (reported) it.count(diff, dayDiff(a.copies).value_or(0));
    if (spec.lnhColumn && !spec.rules.lnhAlways) it.text(diff + 1, a.character);
  }

  MultiDaySheets out;
  out.despatch = g.write(despatch, dl);
  out.summary = g.writeSummary(summary, sl);
  // The despatch sheet ends five rows below the row after its Grand Total and shows that row
  // twelve rows down, its last cell active; the summary reaches at least its window's last row
  // (never cutting a row off) and shows the row after its Grand Total seven rows down.
  const int last = out.despatch.lastRow;
  out.rowCounter = reported ? last + 1 : 4;
  despatch.setRowCount(last + 6);
  if (last + 1 > 12) despatch.setTopRow(last + 1 - 12);
  despatch.setActiveCell(last + 6, dl.columnCount() - 1);
  const int summaryNext = out.summary.lastRow + 1;
  summary.setRowCount(std::max(spec.rules.summaryLastRow, out.summary.lastRow));
  if (summaryNext > 7) summary.setTopRow(summaryNext - 7);
  return out;
}

void applyAvoidZero(ReportSheet& despatch, const MultiDaySheets& written, const MultiDayReport& report, bool on) {
  int serial = 0;
  for (const GroupedRow& r : written.despatch.rows) {
    const bool agent = r.kind == GroupedRowKind::Detail && r.item >= 0 && r.item < int(report.agents.size());
    const bool hidden = on && agent && allZero(report.agents[size_t(r.item)].copies);
    despatch.setRowHeight(r.row, hidden ? 0 : ReportSheet::kDefaultRowHeight);
    if (agent && !hidden) despatch.setText(r.row, 1, QString::number(++serial));
  }
}

PrnFrame multiDayDespatchList(const ReportSheet& despatch, const MultiDaySheetSpec& spec) {
  const ReportLayout l = multiDayDespatchLayout(spec);
  DespatchListFormat f;
  f.detail = {{1, 10, "L"}, {2, 15, "L"}};
  f.total = {{1, 25, "L"}};
  for (int c = 3; c <= 13; ++c) {
    f.detail.append({c, 10, "R"});
    f.total.append({c, 10, "R"});
  }
  f.detailOn = PrnMarker::CondensedOn;
  f.detailOff = PrnMarker::CondensedOff;
  f.totalOn = f.captionsOn = PrnMarker::CondensedOn + PrnMarker::DoubleStrikeOn;
  f.totalOff = f.captionsOff = PrnMarker::DoubleStrikeOff + PrnMarker::CondensedOff;
  f.blankRowsEmpty = true;
  f.headerRow = l.headerRow();
  f.firstBodyRow = l.firstBodyRow();
  f.markerColumn = l.markerColumn();
  return despatchPrintout(despatch, f);
}

}  // namespace circ

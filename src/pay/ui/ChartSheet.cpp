#include "pay/ui/ChartSheet.h"

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {
// The columns stand in the list's order, its first in the sheet's first column, under the titles.
constexpr int kFirstColumn = 1;
}  // namespace

void layOutChartSheet(ReportSheet& sheet, const QList<ReportColumn>& columns, int frozenColumns, const QString& title,
                      bool clearBody) {
  const int last = int(columns.size());
  sheet.setColumnCount(std::max(sheet.columnCount(), last));
  sheet.setShowHeadingsAndGrid(false);
  sheet.setRowHeight(1, 500);
  const QStringList titles = workingTitles(title);
  for (int r = 1; r <= 3; ++r) {
    sheet.setText(r, kFirstColumn, titles.value(r - 1));
    sheet.setFont(SheetRange::cell(r, kFirstColumn), ReportFonts::title(r));
  }
  sheet.setFrozenRows(5);
  sheet.setFrozenColumns(frozenColumns);
  for (int c = kFirstColumn; c <= last; ++c) {
    const ReportColumn& col = columns[c - kFirstColumn];
    sheet.setColumnWidth(c, col.width);
    if (!col.caption.isEmpty()) sheet.setText(4, c, col.caption);
    if (!col.caption2.isEmpty()) sheet.setText(5, c, col.caption2);
  }
  const SheetRange headers{4, kFirstColumn, 5, last};
  sheet.setFont(headers, ReportFonts::header());
  sheet.setFill(headers, SheetColor::LightGrey);
  sheet.setCellBorders(headers);
  if (clearBody && sheet.rowCount() >= kChartFirstRow)
    sheet.clearRange({kChartFirstRow, kFirstColumn, sheet.rowCount(), std::max(sheet.columnCount(), last)});
}

void setChartNumber(ReportSheet& sheet, int row, int column, double value, bool show) {
  if (show)
    sheet.setNumber(row, column, value);
  else
    sheet.clearCell(row, column);
}

}  // namespace circ

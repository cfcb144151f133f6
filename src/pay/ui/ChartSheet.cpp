/*
 * Builds a chart-form layout with no marker column on each call and keeps no state between calls.
 */
#include "pay/ui/ChartSheet.h"

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

void layOutChartSheet(ReportSheet& sheet, const QList<ReportColumn>& columns, int frozenColumns, const QString& title,
                      bool clearBody) {
  ReportLayout layout(ReportLayout::Form::Chart, columns, ReportLayout::kNoMarkerColumn);
  layout.freezeColumns(frozenColumns);
  if (clearBody)
    layout.apply(sheet, workingTitles(title));
  else
    layout.relay(sheet, workingTitles(title));
}

// Hiding clears the cell instead of skipping the write, because a sheet laid out with `clearBody`
// false can still hold an earlier figure there.
void setChartNumber(ReportSheet& sheet, int row, int column, double value, bool show) {
  if (show)
    sheet.setNumber(row, column, value);
  else
    sheet.clearCell(row, column);
}

}  // namespace circ

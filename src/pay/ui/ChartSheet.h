#pragma once
// The layout the special commission sheets share: the chart form of the report layout, its
// leading columns frozen.
#include <QList>
#include <QString>

#include "common/core/ReportLayout.h"

namespace circ {

class ReportSheet;

inline constexpr int kChartFirstRow = 6;

// Lays `sheet` out in the chart form from the declared `columns`; row 3 reads `title`; rows 1-5
// and the columns up to `frozenColumns` (0: none) stay in view. The rows of an earlier Show go
// unless `clearBody` is false.
void layOutChartSheet(ReportSheet& sheet, const QList<ReportColumn>& columns, int frozenColumns, const QString& title,
                      bool clearBody = true);
// Writes `value` with two decimals or none as a number, or leaves the cell empty when `show` is false.
void setChartNumber(ReportSheet& sheet, int row, int column, double value, bool show = true);

}  // namespace circ

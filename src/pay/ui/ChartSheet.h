#pragma once
// The layout the special commission sheets share: the three title rows, two header rows in
// bold on a silver fill with thin borders, frozen titles and leading columns, and the body
// cleared from row 6 down.
#include <QList>
#include <QString>

#include "common/core/ReportLayout.h"

namespace circ {

class ReportSheet;

inline constexpr int kChartFirstRow = 6;

// Lays `sheet` out with the declared `columns` (their captions in rows 4 and 5, an empty one left
// unwritten, and widths); row 3 reads `title`; rows 1-5 and the columns up to
// `frozenColumns` (0: none) stay in view.
// The rows from 6 down are emptied unless `clearBody` is false.
void layOutChartSheet(ReportSheet& sheet, const QList<ReportColumn>& columns, int frozenColumns, const QString& title,
                      bool clearBody = true);
// Writes `value` with two decimals or none as a number, or leaves the cell empty when `show` is false.
void setChartNumber(ReportSheet& sheet, int row, int column, double value, bool show = true);

}  // namespace circ

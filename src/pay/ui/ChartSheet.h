#pragma once
// The layout the special commission sheets share: the three title rows, two header rows in
// bold on a silver fill with thin borders, frozen titles and leading columns, and the body
// cleared from row 6 down.
#include <QList>
#include <QString>

namespace circ {

class ReportSheet;

struct ChartColumn {
  QString top, bottom;  // header rows 4 and 5
  int width = 0;        // 0 hides the column
};

inline constexpr int kChartFirstRow = 6;

// Lays `sheet` out with `columns`; row 3 reads `title`; rows 1-5 and the columns up to
// `frozenColumns` (0: none) stay in view.
// The rows from 6 down are emptied unless `clearBody` is false.
void layOutChartSheet(ReportSheet& sheet, const QList<ChartColumn>& columns, int frozenColumns, const QString& title,
                      bool clearBody = true);
// Writes `value` with two decimals or none as a number, or leaves the cell empty when `show` is false.
void setChartNumber(ReportSheet& sheet, int row, int column, double value, bool show = true);

}  // namespace circ

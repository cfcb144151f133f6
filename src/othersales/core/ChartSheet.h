#pragma once
// A day-by-column chart on a report sheet: three title rows, the header row with "Sl.No", the
// row-name column, one column per day ("dd-MM-yy") and the columns after the days; then one row
// per listed group from row 5, a "Total" row and, for the sales charts, a share row below it.
// The day of a column is kept by the layout (from the range), so no header text is parsed back.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "othersales/core/OtherSalesCharts.h"

namespace circ {

// The columns before the days; the days follow from FirstDay, one column each.
namespace ChartCol {
enum : int { Serial = 1, Name, FirstDay };
}  // namespace ChartCol

// The drop charts' columns after the days, counted from "Dropped": the days with drops and the
// average sit under the hidden "Code" head and beyond it, the row's code further right; all
// but "Dropped" are declared out of sight.
namespace DropChartCol {
enum : int { Dropped, Days, Average, Code = 10 };
}  // namespace DropChartCol

// What one kind of chart puts after its day columns and where it keeps each row's code.
struct ChartColumns {
  QString nameHeader = QStringLiteral("Unit");
  int nameWidth = 5000;
  QList<ReportColumn> after;  // from the first column after the days: head and width
  HAlign headerAlign = HAlign::Right;  // row 4 from column 7
  int keyOffset = 1;                   // the row's code: first column after the days + offset
  // How many of `after` the head covers (-1: all); those past it take their declared widths
  // once the rows reach them.
  int headed = -1;
};

// Column sets of the charts.
ChartColumns salesChartColumns(ChartGrouping g);
ChartColumns copyTypeChartColumns();
// The drop charts of orders and of copies; `minNameWidth` is the width by unit.
ChartColumns dropChartColumns(ChartGrouping g, int unitNameWidth);

class ChartSheet {
 public:
  // A range may span this many days after its first.
  static constexpr int kMaxDayDifference = 256;
  static inline const QString kLimitText =
      QStringLiteral("Report Limit Exceeded...,Please reduce the date difference.  ");

  ChartSheet(ReportSheet& sheet, ChartColumns columns) : sheet_(sheet), cols_(std::move(columns)) {}
  // The columns of the next layout (a window's grouping changes them).
  void setColumns(ChartColumns columns) { cols_ = std::move(columns); }

  // Lays the empty chart out for the range, titled for `names`; `title3` is the provisional title.
  // False when the range is too long: the sheet then holds the titles and the first two headers only.
  bool prepare(const QDate& from, const QDate& to, const TitleNames& names, const QString& title3);
  static bool withinLimit(const QDate& from, const QDate& to) { return from.daysTo(to) <= kMaxDayDifference; }

  const QDate& from() const { return from_; }
  const QDate& to() const { return to_; }
  int dayColumns() const { return days_; }
  // The sheet's columns as the last layout declared them: the serial, the row name, a day each,
  // then those after the days, the ones past the head included.
  QList<ReportColumn> columns() const;
  // The first column after the days ("Canvassed" or "Dropped").
  int firstStatusCol() const { return first_; }
  int keyColumn() const { return first_ + cols_.keyOffset; }
  // The column `offset` places right of the first column after the days.
  int afterDays(int offset) const { return first_ + offset; }
  // The head's last column.
  int lastColumn() const { return first_ + (cols_.headed < 0 ? int(cols_.after.size()) : cols_.headed) - 1; }
  // The day a column stands for; invalid outside the day columns.
  QDate dayOfColumn(int c) const;
  // The column of a day of the range, 0 outside it.
  int columnOfDay(const QDate& day) const;
  // The column of a header text after the days, 0 when there is none.
  int columnOf(const QString& header) const;

  // Writes the listed rows from row 5 (serial as text, name, code) and each day figure; returns
  // the row after the last listed row, where the "Total" row goes.
  int writeRows(const DayFigures& f, const QString& title3);
  // Writes "Total" and the figure columns' day sums into row `t`.
  void writeDayTotals(const DayFigures& f, int t);

  ReportSheet& sheet() { return sheet_; }
  const ReportSheet& sheet() const { return sheet_; }

 private:
  ReportSheet& sheet_;
  ChartColumns cols_;
  QDate from_, to_;
  int days_ = 0;
  int first_ = 0;
  QString unitTitle_;  // the unit's title line prepare wrote, written again over each fill
};

// The drop charts: the row total under "Dropped", the days with drops beside it and the average
// per such day right of it, the total row. Returns the last row that received a figure (4 when none).
int writeDropChart(ChartSheet& chart, const DayFigures& f, const QString& title3);

// The sales copy charts: day counts, "Canvassed", "Days", "CP/Day", the status counts, the
// rejection rate, row totals, the total row and the share row. Returns the row counter the
// export tests (4 when no order was counted).
int writeSalesChart(ChartSheet& chart, const DayFigures& days, const QHash<QString, StatusCounts>& status,
                    const QString& title3, bool copyTypeChart);

// "Sales Copy Chart [CANVASSED] From dd-MMM-yyyy To dd-MMM-yyyy" (or [CREATED]).
QString salesChartTitle(OrderDate kind, const QDate& from, const QDate& to);

}  // namespace circ

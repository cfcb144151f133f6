#pragma once
// What a double-clicked chart cell stands for: its dates, units, copy types, status and the
// region or promoter of its row, read from the chart's layout and the window's current choices.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "othersales/core/ChartSheet.h"

namespace circ {

enum class ChartKind { CopiesDrop, Sales, CopyType, OrdersDrop };

struct DrillFilter {
  QDate from, to;
  QString selectionType;  // "CAN" or "CREATE"
  QStringList units;
  QStringList copyTypes;
  QString status;  // a status column's header, or empty
  QString region;
  QString promoter;
  int reportType = 0;  // 0 units, 1 regions, 2 promoters, 3 sale types
  bool avoidAuto = false;
  QString label;  // the row's name, for the question
};

inline const QString kDrillQuestion = QStringLiteral("Are you sure you want to Drill Down For Details of ");

// The headings of a list behind a figure: by region when the filter names a region or comes from
// a chart by region (its total row names none and lists every order of the unit, those without
// a region at the top under no heading), by promoter likewise, else by unit.
enum class DrillRows { Unit, Region, Promoter };
DrillRows drillRows(const DrillFilter& f);
// The row condition on the edition `e` or promoter `f` joined by the list; empty by unit and on
// a total row.
QString drillRowCondition(const DrillFilter& f, QVariantList& params);

// None when the cell has no figure, no row name, or a column without dates ("Sl.No", "Days",
// "CP/Day", "Rejected %", the hidden ones).
std::optional<DrillFilter> drillFilter(ChartKind kind, const ChartSheet& chart, const ChartSelection& current,
                                       int row, int column);

}  // namespace circ

/*
 * Turns a clicked chart cell into the filter for the list of orders behind it, and that filter
 * into an SQL condition. drillFilter reads the column for the dates and status and the row for the
 * group; drillRows then picks the kind of row, and drillRowCondition adds the region or promoter
 * test.
 */
#include "othersales/core/ChartDrill.h"

namespace circ {

DrillRows drillRows(const DrillFilter& f) {
  // Region is tested before promoter and wins if both are set. The report type counts by itself,
  // so a total row with an empty code is still a region or promoter list.
  if (!f.region.trimmed().isEmpty() || f.reportType == int(ChartGrouping::Region)) return DrillRows::Region;
  if (!f.promoter.trimmed().isEmpty() || f.reportType == int(ChartGrouping::Promoter)) return DrillRows::Promoter;
  return DrillRows::Unit;
}

QString drillRowCondition(const DrillFilter& f, QVariantList& params) {
  const DrillRows rows = drillRows(f);
  if (rows == DrillRows::Unit) return {};
  const QString column = rows == DrillRows::Region ? "e.edition_code" : "f.promoter_code";
  const QString code = (rows == DrillRows::Region ? f.region : f.promoter).trimmed();
  // The total row names none: it counts every order or amendment of the unit, those outside
  // every region or promoter too.
  if (code.isEmpty()) return {};
  // Added together with its placeholder, so the caller must place the returned text where its
  // question mark matches this position in the list.
  params << code;
  return " AND " + column + " = ?";
}

std::optional<DrillFilter> drillFilter(ChartKind kind, const ChartSheet& chart, const ChartSelection& current,
                                       int row, int column) {
  const ReportSheet& s = chart.sheet();
  // Rows 1 to 4 are headings, with the column headers in row 4.
  if (row <= 4 || column < ChartCol::Serial) return std::nullopt;
  const QString label = s.text(row, ChartCol::Name);
  if (s.isEmpty(row, column) || label.isEmpty()) return std::nullopt;
  const QString header = s.text(4, column);
  const bool totalRow = label == QLatin1String("Total");
  const QString code = s.text(row, chart.keyColumn());

  DrillFilter f;
  f.label = label;
  f.selectionType = current.dateKind == OrderDate::Canvassed ? "CAN" : "CREATE";
  f.avoidAuto = current.avoidAuto;
  f.units = current.unitCodes();
  f.copyTypes = current.saleTypeCodes();

  // The column: a day, a status over the whole range, or the whole range.
  QStringList statuses;
  // Headers that stand for the whole date range without a status. Sales adds one to the default,
  // while the copy type chart replaces the list.
  QStringList wholeRange{QStringLiteral("Unit")};
  switch (kind) {
    case ChartKind::CopiesDrop:
    case ChartKind::OrdersDrop: statuses << "Dropped"; break;
    case ChartKind::Sales:
      statuses << "Canvassed" << "Not Contacted" << "Pending" << "Approved" << "Rejected" << "Paused" << "Billed"
               << "Fresh" << "Retained";
      wholeRange << "Total";
      break;
    case ChartKind::CopyType:
      statuses << "Canvassed" << "Not Contacted" << "Pending" << "Approved" << "Rejected" << "Paused" << "Billed";
      wholeRange = QStringList{"Copy Type", "Total"};
      break;
  }
  // A day column is tried first and narrows the range to that one day. Any column that is neither
  // a day, a status nor a whole-range header gives no filter.
  if (const QDate day = chart.dayOfColumn(column); day.isValid()) {
    f.from = f.to = day;
  } else if (column >= chart.firstStatusCol() && statuses.contains(header)) {
    f.status = header;
    f.from = current.from;
    f.to = current.to;
  } else if (wholeRange.contains(header)) {
    f.from = current.from;
    f.to = current.to;
  } else {
    return std::nullopt;
  }

  // The row: its group narrows the units, sale types, region or promoter.
  const ChartGrouping g = kind == ChartKind::CopyType ? ChartGrouping::SaleType : current.grouping;
  f.reportType = int(g);
  // On the total row the code stays empty but reportType still says Region, so drillRowCondition
  // adds no test and orders without a region count too.
  if (g == ChartGrouping::Region) f.region = totalRow ? QString() : code;
  if (g == ChartGrouping::Promoter) f.promoter = totalRow ? QString() : code;
  // A total row keeps all the selected sale types; any other row narrows them to its own.
  if (g == ChartGrouping::SaleType && !totalRow) f.copyTypes = QStringList{code};
  if (g == ChartGrouping::Unit && !totalRow && kind != ChartKind::CopyType) f.units = QStringList{code};
  return f;
}

}  // namespace circ

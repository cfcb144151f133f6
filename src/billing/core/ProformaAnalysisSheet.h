#pragma once
// The proforma analysis sheets as a model, beside the analyses ProformaAnalyses writes:
//  - the category-wise report: one closed proforma period side by side for the user's units, the
//    area groups or the field promoters of a unit, the chosen products added together, and a
//    TOTAL column of live SUM and AVERAGE formulas;
//  - the period-wise report: one unit, promoter or area group over the closed proforma periods of
//    a range, with a Total column of live sums;
//  - the outstanding comparison: the unit or one promoter over the closed periods of a range,
//    from the proforma outstanding and the returns, with an Average column of live formulas.
// Each build reads the figures of all its columns with one query grouped by member or period;
// product codes are bound one parameter each. The sheet is then laid out on a ReportSheet.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "common/core/ReportLayout.h"

namespace circ {

class Db;
class ReportSheet;

namespace analysis {

struct SheetContext;

// The rows of a proforma sheet: 5 to 27 carry figures and formulas; the sheet is 30 rows deep.
constexpr int kProformaFirstRow = 5;
constexpr int kProformaLastRow = 27;
constexpr int kProformaSheetRows = 30;

// The sheet's columns: the serial and the description, then one figure column per member or
// period from FirstFigure, then the total column (`ProformaSheet::totalColumn`).
namespace ProformaSheetCol {
enum : int { Serial = 1, Description, FirstFigure };
}  // namespace ProformaSheetCol

// A member's or period's column: its head and width declared as any report column is, and its
// figures by row beside it.
struct ProformaColumn {
  ReportColumn look;
  std::array<std::optional<double>, kProformaLastRow + 1> figures{};
};

enum class ProformaReport { CategoryWise, PeriodWise, Outstanding };

struct ProformaSheet {
  ProformaReport report = ProformaReport::CategoryWise;
  std::array<QString, 3> titles;
  std::vector<ProformaColumn> columns;
  int memberWidth = 8 * 256;  // 1/256 character
  // The unit the figures were read for (the category-wise report reads the working unit for an
  // empty one, and keeps it for its next build).
  QString unit;
  bool built = false;

  // The sheet column of `columns[i]`, and the last column after them.
  int figureColumn(size_t i) const { return ProformaSheetCol::FirstFigure + int(i); }
  int totalColumn() const { return figureColumn(columns.size()); }
  // Every column of the sheet in order: the serial and the description, the figure columns and
  // the last column; the layout and the export read these.
  QList<ReportColumn> sheetColumns() const;
  // The last column: its head and width, and the function of its formula in `row` (empty: none).
  ReportColumn totalLook() const;
  QString totalFunction(int row) const;
  // The value the last column's formula gives in `row` over every figure column (none when it
  // averages no figure).
  std::optional<double> totalValue(int row) const;
};

struct ProformaCategoryParams {
  int category = 0;   // 0 field promoters, 1 units, 2 area groups
  QString unit;       // a unit, empty (or "ALL" for units) for none
  QString unitName;   // the unit's name for row 2 (the window reads it)
  QDate from, to;
  QString period;     // "dd-MMM-yyyy To dd-MMM-yyyy"
  QStringList products;
};

struct ProformaPeriodParams {
  int category = 0;   // 0 unit, 1 field promoter, 2 area group (the comparison: 0 and 1 only)
  QString memberCode, memberName, unit;
  QString firstPeriod, lastPeriod;
  QStringList products;
};

// The frames without figures and the whole sheets. A query that fails or a period text that is
// not two dates throws DbError.
ProformaSheet categoryProformaFrame(const SheetContext& ctx, const ProformaCategoryParams& p);
ProformaSheet buildCategoryProforma(Db& db, const SheetContext& ctx, const ProformaCategoryParams& p);
ProformaSheet periodProformaFrame(const SheetContext& ctx, const ProformaPeriodParams& p);
ProformaSheet buildPeriodProforma(Db& db, const SheetContext& ctx, const ProformaPeriodParams& p);
ProformaSheet outstandingComparisonFrame(const SheetContext& ctx, const ProformaPeriodParams& p);
ProformaSheet buildOutstandingComparison(Db& db, const SheetContext& ctx, const ProformaPeriodParams& p);

// The sheet's layout: titles, labels, the figure columns, the last column's formulas with their
// values, and the formats. Everything of an earlier sheet is cleared first.
void layProformaSheet(ReportSheet& sheet, const ProformaSheet& model);

}  // namespace analysis
}  // namespace circ

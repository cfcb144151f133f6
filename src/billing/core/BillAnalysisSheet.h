#pragma once
// The bill analysis sheets as a model: titles, one column of measure figures per billing period
// (period-wise) or per unit or member (category-wise), and the rule of each row's Total. A build
// reads all the rows a sheet needs with one query of the source table; the sheet is then laid
// out on a ReportSheet (laySheet) and its Total column worked out from the model, leaving out
// the columns the user has hidden (finishSheet). Export and print read the laid-out sheet.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <vector>

#include "billing/core/BillAnalysisColumns.h"

namespace circ {

class Db;
class ReportSheet;
class PrnReport;

namespace analysis {

// What a sheet compares: the numbers the two reports hand over (the period-wise window 0 unit,
// 1 promoter; the category-wise window 0 promoters, 1 units); 2, 3 and 4 are inspectors,
// bureaus and routes on both sheets. The second sheets have 2 for the area groups.
enum class Category { Unit, Promoter, Inspector, Bureau, Route, Area, None };
Category periodWiseCategory(int number);
Category categoryWiseCategory(int number);
Category periodWiseCategoryII(int number);
Category categoryWiseCategoryII(int number);

struct SheetColumn {
  QString header;
  int width = 2350;
  MeasureColumn figures;
};

enum class TotalRule {
  Sum,
  Nothing,  // left empty
  Zero,
  // The sum over the columns shown divided by their number (a text of digits counts as its
  // number); 0 when no column is shown.
  Average,
  // The percentage of two totals (numerator, denominator) while every total named in
  // `positive` is above 0; otherwise the sum stands.
  Percent,
};
struct RowTotal {
  TotalRule rule = TotalRule::Sum;
  int numerator = 0, denominator = 0;
  std::vector<int> positive;
};

// The sheet's columns: the serial and the description, then one figure column per member or
// period from FirstFigure, then the Total column (`MeasureSheet::lastColumn`).
namespace MeasureSheetCol {
enum : int { Serial = 1, Description, FirstFigure };
}  // namespace MeasureSheetCol

struct MeasureSheet {
  std::array<QString, 3> titles;
  std::array<QString, kLastMeasureRow + 1> labels;
  // The rows: measures from 5 to `lastRow` (row 5 marked "*", the others numbered by `serials`,
  // 0 for none), the separators between them empty; the sheet is `sheetRows` deep; the bands
  // from..to carry borders.
  int lastRow = kLastMeasureRow;
  int sheetRows = 60;
  std::bitset<kLastMeasureRow + 1> separators;
  std::array<int, kLastMeasureRow + 1> serials{};
  std::vector<std::pair<int, int>> blocks;
  bool boldSerials = false;
  int labelWidth = 7500;
  std::vector<SheetColumn> columns;
  QString totalHeader = QStringLiteral("Total");
  int totalWidth = 3000;
  std::array<RowTotal, kLastMeasureRow + 1> totals;
  // Negative figures are red in rows 5 to this row.
  int lastMarkedRow = kLastMeasureRow;
  // Rows 12 to 15 are hidden (the evening paper).
  bool hideEveningRows = false;
  // Billing days written over row 5 of every column, the Total included (routes and bureaus).
  std::optional<double> daysOfAll;
  bool built = false;  // false: laid out without figures (nothing found or a failure)

  bool isMeasureRow(int row) const { return row >= kFirstMeasureRow && row <= lastRow && !separators[size_t(row)]; }
  // The sheet column of `columns[i]`, and the Total column's after them.
  int figureColumn(size_t i) const { return MeasureSheetCol::FirstFigure + int(i); }
  int lastColumn() const { return figureColumn(columns.size()); }
  // The Total column of the columns for which `shown` is true.
  MeasureColumn totalColumn(const std::vector<bool>& shown) const;
};

// The sheet's working context: the year schema, the working product and its name, the working
// unit and user.
struct SheetContext {
  QString schema, product, productName, workingUnit, userId;
  QString masterDb;  // where the users and their units are read
};
// The units the sheet's user may work in, by priority: code and name per row.
QList<QStringList> unitsOfSheetUser(Db& db, const SheetContext& ctx);

struct PeriodWiseParams {
  int category = 0;
  QString memberCode, memberName, unit;
  QString firstPeriod, lastPeriod;  // period texts "dd-MMM-yyyy To dd-MMM-yyyy"
};

struct CategoryWiseParams {
  int category = 0;
  QString unit;  // a unit, empty or "ALL"
  QDate from, to;
  QString period;
};

// The sheet's frame without figures (titles, labels, Total rules) for each report.
MeasureSheet periodWiseFrame(const SheetContext& ctx, const PeriodWiseParams& p);
MeasureSheet categoryWiseFrame(const SheetContext& ctx, const CategoryWiseParams& p);
// The whole sheet. A query that fails, a Null figure or a period text that is not two dates
// throws DbError.
MeasureSheet buildPeriodWise(Db& db, const SheetContext& ctx, const PeriodWiseParams& p);
MeasureSheet buildCategoryWise(Db& db, const SheetContext& ctx, const CategoryWiseParams& p);

// The second bill analysis sheets: fourteen measures in rows 5 to 23 of a 25-row (period-wise)
// or 60-row (category-wise) sheet, units, promoters or area groups, with an Average column
// (periods, units) or a TOTAL column (promoters, areas). Every column reads the working
// product's rows of its table; the rows of a whole sheet come with one query.
MeasureSheet periodWiseFrameII(const SheetContext& ctx, const PeriodWiseParams& p);
MeasureSheet categoryWiseFrameII(const SheetContext& ctx, const CategoryWiseParams& p);
MeasureSheet buildPeriodWiseII(Db& db, const SheetContext& ctx, const PeriodWiseParams& p);
MeasureSheet buildCategoryWiseII(Db& db, const SheetContext& ctx, const CategoryWiseParams& p);
// A route column's header: the part of its name after the first "- ", a name without one whole.
QString routeHeader(const QString& name);

// The sheet's layout: rows 1 to 60, the title, header and label columns, the figures, the
// Total column and the formats. Everything of an earlier sheet is cleared first.
void laySheet(ReportSheet& sheet, const MeasureSheet& model);
// The Total column worked out again without the hidden columns, and the red marking renewed.
void finishSheet(ReportSheet& sheet, const MeasureSheet& model);

// How a page of the printed report is filled out after its footer: up to line 72 counted from the
// sheet row after the last row printed (the first analyses' own count), or to the whole 72-line
// page of the continuous stationery (the second analyses).
enum class PageEnd { FromNextSheetRow, FullPage };

// The printed report of a laid-out sheet: the titles, then for each run of three figure
// columns (the last run ending with the Total column) the column headers and every measure row
// shown (separators and hidden rows left out), each run closed by the page footer.
void printSheet(const ReportSheet& sheet, const MeasureSheet& model, PrnReport& out,
                PageEnd end = PageEnd::FromNextSheetRow);

}  // namespace analysis
}  // namespace circ

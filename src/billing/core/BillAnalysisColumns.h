#pragma once
// The measure columns of the bill analysis sheets, worked out from the stored analysis rows:
// one function per source table (unit-wise, promoter-wise, and the inspector, route and bureau
// analyses that come from outside). The rows are read once per sheet (BillAnalysisSheet); here
// each row becomes the figures of sheet rows 5 to 54. Nothing reads a sheet or the database.
#include <QHash>
#include <QString>
#include <array>
#include <optional>

class QSqlQuery;

namespace circ::analysis {

// The measure rows of the sheets: 5 to 54, with blank separator rows between the blocks.
constexpr int kFirstMeasureRow = 5;
constexpr int kLastMeasureRow = 54;
bool isSeparatorRow(int row);

// One stored analysis row: its columns by name, as numbers.
struct AnalysisRow {
  QHash<QString, double> values;
  QString unit, member, period;
  double operator[](const char* column) const { return values.value(QLatin1String(column)); }
  // Every column of the query's current row (codes and texts as texts, the rest as numbers).
  static AnalysisRow read(const QSqlQuery& q);
};

// The figures of one sheet column: a row that was not written is empty (reads 0, shows
// nothing); a few rows of the category-wise unit column are texts ("3%").
struct MeasureColumn {
  std::array<std::optional<double>, kLastMeasureRow + 1> number{};
  std::array<QString, kLastMeasureRow + 1> text{};

  void set(int row, double v) { number[row] = v; }
  void setText(int row, const QString& t) { text[row] = t; number[row].reset(); }
  bool has(int row) const { return number[row].has_value() || !text[row].isEmpty(); }
  // The cell's number: an empty or text cell counts 0.
  double at(int row) const { return number[row].value_or(0); }
  // The cell's number, a text cell of digits ("13", "2%") counting as the number it shows.
  double value(int row) const;
};

// The two sheets differ in a few unit figures: the category-wise sheet rounds some of them,
// gives its print order as the sum of the copy kinds and its percentages as texts.
struct UnitColumnOptions {
  bool roundCounts = false;         // rows 7, 13, 19 and 21 to whole numbers
  bool averageFromDays = false;     // row 13 as Solvanti copies over billing days
  bool printOrderFromKinds = false; // row 22 the sum of the copy kinds, not the stored total
  bool percentAsText = false;       // rows 26 and 29 as "3%"; row 26 needs the period before the previous
  static UnitColumnOptions periodWise() { return {}; }
  static UnitColumnOptions categoryWise() { return {true, true, true, true}; }
};

// A number rounded to whole, halves away from zero.
double roundHalfAway(double v);

// The unit-wise analysis row of a period.
MeasureColumn unitColumn(const AnalysisRow& row, const UnitColumnOptions& options);
// A field promoter's period: its own row (if any) and the row of the period that ended the day
// before it began (if any); the averages, print order, percentages, collectable, short or
// excess, outstanding and progress are derived from the figures so written.
MeasureColumn promoterColumn(const AnalysisRow* current, const AnalysisRow* previous);
// An inspector's, route's or bureau's row.
MeasureColumn memberColumn(const AnalysisRow& row);

// The second bill analysis sheets (measure rows 5 to 23): the period-wise sheet writes its
// figures as computed, the category-wise sheet rounds the averages and gives its unsold
// percentage as a text. A row without billing days leaves the per-day figures empty.
enum class SheetKind { PeriodWise, CategoryWise };
// The unit-wise analysis row of a period.
MeasureColumn unitColumnII(const AnalysisRow& row, SheetKind kind);
// An area group's row (the same on both sheets).
MeasureColumn areaColumnII(const AnalysisRow& row);
// A field promoter's own row; `precedingBill` is the bill amount of the period that ended the
// day before it began (0 without such a row), the base of its collectable.
MeasureColumn promoterColumnII(const AnalysisRow& row, double precedingBill, SheetKind kind);

}  // namespace circ::analysis

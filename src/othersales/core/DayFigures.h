#pragma once
// The figures of a day-by-column chart: one row per listed group (unit, region, promoter, sale
// type or agent), one column per day of the range. Figures arrive from one GROUP BY query and
// are placed by the group's code and the day's date, never by name or by query order, so a
// group whose rows come late, twice or not at all lands where it belongs (or nowhere).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace circ {

class Db;

struct ChartRowHead {
  QString code;
  QString name;
  bool operator==(const ChartRowHead&) const = default;
};

// a / b to a whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 divideHalfEven(qint64 a, qint64 b);
// a / b * 100 to a whole number, halves away from zero (a share written "0%").
qint64 percentHalfUp(qint64 a, qint64 b);

// "?, ?, ?" for the codes, which are appended to `params`; an empty list gives "NULL", which
// matches nothing, so a chart with nothing ticked is an empty chart.
QString bindCodes(const QStringList& codes, QVariantList& params);

class DayFigures {
 public:
  DayFigures() = default;
  DayFigures(const QDate& from, const QDate& to, QList<ChartRowHead> rows);

  const QDate& from() const { return from_; }
  const QDate& to() const { return to_; }
  // Days of the range, both ends included; 0 when `to` precedes `from`.
  int dayCount() const { return days_; }
  QDate day(int i) const { return from_.addDays(i); }
  // Index of the day in the range, -1 outside it.
  int dayIndex(const QDate& d) const;

  const QList<ChartRowHead>& rows() const { return rows_; }
  int rowCount() const { return int(rows_.size()); }
  // Index of the row of that code, -1 when no row has it.
  int rowOf(const QString& code) const { return rowIndex_.value(code, -1); }

  // Adds a figure; false (and nothing kept) when the code names no row or the day lies outside.
  // A figure without a code (an order or amendment outside every listed region or promoter of
  // the unit) is kept for the day totals alone, so the total row counts all the unit holds.
  bool add(const QString& code, const QDate& d, qint64 figure);
  // Runs `sql`, whose rows are (code, day, figure), and adds each row.
  void addQuery(Db& db, const QString& sql, const QVariantList& params);

  bool has(int row, int day) const { return cell(row, day).placed; }
  qint64 at(int row, int day) const { return cell(row, day).value; }
  qint64 rowTotal(int row) const;
  // Days of the row with a figure above 0.
  int daysWithFigure(int row) const;
  // Row total per day with a figure, halves to even; none when either is 0.
  std::optional<qint64> average(int row) const;
  // Day and grand totals: every row's figures and those without a row.
  qint64 dayTotal(int day) const;
  qint64 grandTotal() const;
  // Figures kept without a row, over the whole range.
  qint64 unassignedTotal() const;
  // Figures placed, and the lowest row that received one (-1 when none).
  int placed() const { return placed_; }
  int lastPlacedRow() const { return lastRow_; }

 private:
  struct Cell {
    qint64 value = 0;
    bool placed = false;
  };
  const Cell& cell(int row, int day) const { return cells_[size_t(row) * size_t(days_) + size_t(day)]; }

  QDate from_, to_;
  int days_ = 0;
  QList<ChartRowHead> rows_;
  QHash<QString, int> rowIndex_;
  std::vector<Cell> cells_;
  std::vector<qint64> unassigned_;  // per day
  int placed_ = 0;
  int lastRow_ = -1;
};

}  // namespace circ

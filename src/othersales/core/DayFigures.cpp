/*
 * Collects figures into a grid of rows by days and derives the chart's totals and averages from
 * it. The constructor fixes the grid's size and maps codes to rows; add, which addQuery calls for
 * each result row, turns a code and a date into a cell. Totals are summed anew on each call, so
 * they follow later additions.
 */
#include "othersales/core/DayFigures.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "common/core/Db.h"

namespace circ {

qint64 divideHalfEven(qint64 a, qint64 b) {
  if (b == 0) return 0;
  if (b < 0) a = -a, b = -b;
  qint64 q = a / b, r = a % b;
  if (r < 0) r += b, q -= 1;  // floor division, 0 <= r < b
  const qint64 twice = 2 * r;
  // Exactly half moves an odd quotient up: 7 / 2 gives 4, 5 / 2 stays 2, and -5 / 2, floored to
  // -3, becomes -2.
  if (twice > b || (twice == b && (q % 2) != 0)) ++q;
  return q;
}

qint64 percentHalfUp(qint64 a, qint64 b) {
  if (b == 0) return 0;
  const qint64 n = a * 100;
  const bool negative = (n < 0) != (b < 0);
  const qint64 an = n < 0 ? -n : n, ab = b < 0 ? -b : b;
  // Adding half the divisor rounds the magnitude: 1 of 8 gives (200 + 8) / 16 = 13. The sign is
  // put back afterwards.
  const qint64 q = (2 * an + ab) / (2 * ab);
  return negative ? -q : q;
}

// The codes are appended at once, so calls must follow the order of the placeholders in the
// statement.
QString bindCodes(const QStringList& codes, QVariantList& params) {
  if (codes.isEmpty()) return QStringLiteral("NULL");
  for (const QString& c : codes) params << c;
  return QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", "));
}

DayFigures::DayFigures(const QDate& from, const QDate& to, QList<ChartRowHead> rows)
    : from_(from), to_(to), rows_(std::move(rows)) {
  days_ = from.isValid() && to.isValid() && to >= from ? int(from.daysTo(to)) + 1 : 0;
  // The first row of a code keeps it: a later row with the same code shows no figures.
  for (int i = 0; i < rows_.size(); ++i)
    if (!rowIndex_.contains(rows_[i].code)) rowIndex_.insert(rows_[i].code, i);
  cells_.resize(size_t(rows_.size()) * size_t(days_));
  unassigned_.resize(size_t(days_));
}

int DayFigures::dayIndex(const QDate& d) const {
  if (!d.isValid() || days_ == 0) return -1;
  const qint64 i = from_.daysTo(d);
  return i >= 0 && i < days_ ? int(i) : -1;
}

// False doesn't always mean dropped: a figure with an empty code and no row for it is kept by day.
bool DayFigures::add(const QString& code, const QDate& d, qint64 figure) {
  const int row = rowOf(code);
  const int day = dayIndex(d);
  if (day >= 0 && row < 0 && code.isEmpty()) {
    unassigned_[size_t(day)] += figure;
    return false;
  }
  if (row < 0 || day < 0) return false;
  Cell& c = cells_[size_t(row) * size_t(days_) + size_t(day)];
  c.value += figure;
  c.placed = true;
  ++placed_;
  lastRow_ = std::max(lastRow_, row);
  return true;
}

void DayFigures::addQuery(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  q.setForwardOnly(true);
  while (q.next()) add(q.value(0).toString(), q.value(1).toDate(), q.value(2).toLongLong());
}

qint64 DayFigures::rowTotal(int row) const {
  qint64 sum = 0;
  for (int d = 0; d < days_; ++d) sum += at(row, d);
  return sum;
}

int DayFigures::daysWithFigure(int row) const {
  int n = 0;
  // Figures that cancel out to 0 or less don't make the day count.
  for (int d = 0; d < days_; ++d) n += at(row, d) > 0 ? 1 : 0;
  return n;
}

std::optional<qint64> DayFigures::average(int row) const {
  const qint64 total = rowTotal(row);
  const int days = daysWithFigure(row);
  if (total == 0 || days == 0) return std::nullopt;
  // A total of 10 over 4 days is 2.5 and gives 2.
  return divideHalfEven(total, days);
}

qint64 DayFigures::dayTotal(int day) const {
  qint64 sum = unassigned_[size_t(day)];
  for (int r = 0; r < rowCount(); ++r) sum += at(r, day);
  return sum;
}

qint64 DayFigures::grandTotal() const {
  qint64 sum = unassignedTotal();
  for (int r = 0; r < rowCount(); ++r) sum += rowTotal(r);
  return sum;
}

qint64 DayFigures::unassignedTotal() const {
  qint64 sum = 0;
  for (qint64 v : unassigned_) sum += v;
  return sum;
}

}  // namespace circ

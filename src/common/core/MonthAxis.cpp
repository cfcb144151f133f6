#include "common/core/MonthAxis.h"

#include <QLocale>

namespace circ {

MonthAxis::MonthAxis(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return;
  const int n = monthsBetween(from, to) + 1;
  if (n <= 0) return;
  first_ = QDate(from.year(), from.month(), 1);
  count_ = n;
}

MonthAxis MonthAxis::endingWith(const QDate& end, int count) {
  if (!end.isValid() || count <= 0) return {};
  const QDate last(end.year(), end.month(), 1);
  return MonthAxis(last.addMonths(-(count - 1)), last);
}

int MonthAxis::monthsBetween(const QDate& a, const QDate& b) {
  return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
}

QDate MonthAxis::firstDay(int i) const {
  if (i < 0 || i >= count_) return {};
  return first_.addMonths(i);
}

QDate MonthAxis::lastDay(int i) const {
  const QDate f = firstDay(i);
  return f.isValid() ? QDate(f.year(), f.month(), f.daysInMonth()) : QDate();
}

int MonthAxis::indexOf(const QDate& d) const {
  if (!d.isValid() || count_ == 0) return -1;
  const int k = monthsBetween(first_, d);
  return k >= 0 && k < count_ ? k : -1;
}

int MonthAxis::indexOfYearMonth(int yearMonth) const {
  const int month = yearMonth % 100;
  if (month < 1 || month > 12) return -1;
  return indexOf(QDate(yearMonth / 100, month, 1));
}

QString MonthAxis::header(int i, const QString& format) const {
  const QDate f = firstDay(i);
  return f.isValid() ? QLocale::c().toString(f, format) : QString();
}

QString MonthAxis::yearMonthSql(const QString& dateColumn) {
  return QStringLiteral("EXTRACT(YEAR_MONTH FROM %1)").arg(dateColumn);
}

}  // namespace circ

#pragma once
// Calendar months laid out as report columns: a range of days gives its months in order (across
// year ends), a date finds its month's column, and each month gives its first and last day and
// its header text. Headers use the C locale, so month names are English whatever the machine's.
//
//   MonthAxis months(from, to);                      // Apr-2012 .. Mar-2013: 12 columns
//   sheet.setText(4, 3 + k, months.header(k, "MMM-yy") + ".DC");
//   const int k = months.indexOf(journalDate);       // -1 outside the months
#include <QDate>
#include <QString>
#include <QStringList>

namespace circ {

class MonthAxis {
 public:
  MonthAxis() = default;
  // The months from the month of `from` to the month of `to`, both counted; none when either
  // date is invalid or the month of `to` lies before that of `from`. Days are ignored.
  MonthAxis(const QDate& from, const QDate& to);
  // `count` months ending with the month of `end` (the six months of a monitor up to its date).
  static MonthAxis endingWith(const QDate& end, int count);
  // Calendar-month boundaries from `a` to `b`: year × 12 + month of `b` less that of `a`
  // (negative when `b`'s month lies before `a`'s).
  static int monthsBetween(const QDate& a, const QDate& b);

  int count() const { return count_; }
  bool isEmpty() const { return count_ == 0; }
  // First and last day of column `i` (0-based); invalid outside the axis.
  QDate firstDay(int i) const;
  QDate lastDay(int i) const;
  // First day of the first month and last day of the last month: the days the axis covers.
  QDate from() const { return firstDay(0); }
  QDate to() const { return lastDay(count_ - 1); }
  // The column of the month holding `d`, or -1 when that month is not on the axis.
  int indexOf(const QDate& d) const;
  // The column of a month given as year × 100 + month (as EXTRACT(YEAR_MONTH ...) returns it).
  int indexOfYearMonth(int yearMonth) const;
  // The month's header in a QDate format ("MMM-yy", "MMM yyyy", "MMM''yy") of the C locale.
  QString header(int i, const QString& format) const;

  // The year-month key of a date column for grouped queries: EXTRACT(YEAR_MONTH FROM column).
  static QString yearMonthSql(const QString& dateColumn);

 private:
  QDate first_;  // the first day of the first month
  int count_ = 0;
};

}  // namespace circ

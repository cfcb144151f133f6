/*
 * Checks how MonthAxis turns a pair of dates, or an end date and a number of months, into one
 * column per calendar month. Most tests run a table of cases through the axis and compare its
 * headers, its first and last days and the column found for a date. They need no database; the one
 * state they share is Qt's default locale, which the last test changes and puts back.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "common/core/MonthAxis.h"

using namespace circ;

namespace {

// Every column's header, in order.
QStringList headers(const MonthAxis& m, const QString& format) {
  QStringList out;
  for (int i = 0; i < m.count(); ++i) out << m.header(i, format);
  return out;
}

}  // namespace

TEST(MonthAxis, RangesGiveTheirCalendarMonths) {
  struct Case {
    QDate from, to;
    int count;
    QString first, last;  // "MMM yyyy" of the first and last column
  } cases[] = {
      {QDate(2013, 1, 15), QDate(2013, 3, 3), 3, "Jan 2013", "Mar 2013"},
      {QDate(2012, 1, 31), QDate(2012, 2, 29), 2, "Jan 2012", "Feb 2012"},
      {QDate(2012, 12, 1), QDate(2013, 2, 28), 3, "Dec 2012", "Feb 2013"},  // across the year end
      {QDate(2012, 4, 1), QDate(2012, 4, 1), 1, "Apr 2012", "Apr 2012"},
      {QDate(2012, 4, 1), QDate(2013, 3, 31), 12, "Apr 2012", "Mar 2013"},
      {QDate(2013, 3, 10), QDate(2013, 2, 28), 0, "", ""},  // To month before the From month
      {QDate(), QDate(2013, 2, 28), 0, "", ""},
  };
  for (const Case& c : cases) {
    const MonthAxis m(c.from, c.to);
    const std::string at = c.from.toString(Qt::ISODate).toStdString() + ".." + c.to.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(m.count(), c.count) << at;
    EXPECT_EQ(m.header(0, "MMM yyyy"), c.first) << at;
    // With a count of 0 this asks for column -1, and the line above for column 0 of an empty axis;
    // both must give an empty text.
    EXPECT_EQ(m.header(c.count - 1, "MMM yyyy"), c.last) << at;
    EXPECT_EQ(m.isEmpty(), c.count == 0) << at;
  }
}

TEST(MonthAxis, MonthDifferencesIgnoreDays) {
  EXPECT_EQ(MonthAxis::monthsBetween(QDate(2013, 1, 15), QDate(2013, 3, 3)), 2);
  EXPECT_EQ(MonthAxis::monthsBetween(QDate(2012, 1, 31), QDate(2012, 2, 29)), 1);
  // One day apart, yet -1, since only year and month count. A range's columns are this difference
  // plus one, so -1 gives the empty axis of the table above.
  EXPECT_EQ(MonthAxis::monthsBetween(QDate(2013, 3, 1), QDate(2013, 2, 28)), -1);
  EXPECT_EQ(MonthAxis::monthsBetween(QDate(2012, 12, 31), QDate(2013, 1, 1)), 1);
  EXPECT_EQ(MonthAxis::monthsBetween(QDate(2013, 5, 1), QDate(2013, 5, 31)), 0);
}

TEST(MonthAxis, SixMonthsEndingWithADate) {
  struct Case {
    QDate end;
    QStringList headers;
  } cases[] = {
      {QDate(2013, 1, 20), {"Aug-12", "Sep-12", "Oct-12", "Nov-12", "Dec-12", "Jan-13"}},
      // The last day of a month: five whole earlier months, none skipped or repeated.
      {QDate(2013, 3, 31), {"Oct-12", "Nov-12", "Dec-12", "Jan-13", "Feb-13", "Mar-13"}},
      {QDate(2013, 3, 1), {"Oct-12", "Nov-12", "Dec-12", "Jan-13", "Feb-13", "Mar-13"}},
  };
  for (const Case& c : cases) {
    const MonthAxis m = MonthAxis::endingWith(c.end, 6);
    EXPECT_EQ(headers(m, "MMM-yy"), c.headers) << c.end.toString(Qt::ISODate).toStdString();
    // Counted from the first of the month, so no short month can shift the day: 31 March 2013
    // gives 1 March, then 1 October 2012.
    EXPECT_EQ(m.from(), QDate(c.end.year(), c.end.month(), 1).addMonths(-5));
    EXPECT_EQ(m.to(), QDate(c.end.year(), c.end.month(), c.end.daysInMonth()));
  }
}

TEST(MonthAxis, DatesFindTheirColumns) {
  const MonthAxis m(QDate(2012, 11, 20), QDate(2013, 2, 5));  // Nov, Dec, Jan, Feb
  struct Case {
    QDate d;
    int index;
  } cases[] = {
      {QDate(2012, 10, 31), -1}, {QDate(2012, 11, 1), 0},  {QDate(2012, 11, 30), 0}, {QDate(2012, 12, 31), 1},
      {QDate(2013, 1, 1), 2},    {QDate(2013, 2, 28), 3},  {QDate(2013, 3, 1), -1},  {QDate(), -1},
  };
  // Whole months count, not the dates given: 1 November lies before the axis's 20 November but is
  // still column 0.
  for (const Case& c : cases) EXPECT_EQ(m.indexOf(c.d), c.index) << c.d.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(m.indexOfYearMonth(201212), 1);
  EXPECT_EQ(m.indexOfYearMonth(201302), 3);
  EXPECT_EQ(m.indexOfYearMonth(201303), -1);
  // Month 13 must not roll over into January 2013, which is column 2.
  EXPECT_EQ(m.indexOfYearMonth(201213), -1);
  EXPECT_EQ(m.firstDay(3), QDate(2013, 2, 1));
  EXPECT_EQ(m.lastDay(3), QDate(2013, 2, 28));
  EXPECT_EQ(m.lastDay(4), QDate());
  // MySQL gives this as year times 100 plus month, the form indexOfYearMonth takes.
  EXPECT_EQ(MonthAxis::yearMonthSql("je_date"), "EXTRACT(YEAR_MONTH FROM je_date)");
}

TEST(MonthAxis, HeadersAreEnglishWhateverTheMachinesLocale) {
  // A default-constructed QLocale copies the current default, so it must be taken before the
  // change.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const MonthAxis m(QDate(2013, 3, 1), QDate(2013, 5, 1));
  // The doubled quote in the format stands for one literal quote. German names would differ, as in
  // Mai for May.
  EXPECT_EQ(headers(m, "MMM''yy"), (QStringList{"Mar'13", "Apr'13", "May'13"}));
  EXPECT_EQ(m.header(2, "MMMM yyyy"), "May 2013");
  QLocale::setDefault(saved);
}

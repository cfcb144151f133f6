// Dates as the users read them: "dd-MMM-yyyy" with English month names, whatever the desktop.
#include <gtest/gtest.h>

#include <QLocale>

#include "common/core/DateFormat.h"

using namespace circ;

// Compares shortDate with Qt's own C-locale text day by day, across the leap year 2000 and the
// common years 1900 and 2100, then tries the edges: odd year lengths, an invalid date and a leap
// day parsed back.
TEST(ShortDate, EveryDayReadsAsTheCLocaleWritesIt) {
  // ASSERT stops at the first differing day.
  for (QDate d(1899, 12, 1); d <= QDate(2101, 1, 31); d = d.addDays(1))
    ASSERT_EQ(shortDate(d), QLocale::c().toString(d, "dd-MMM-yyyy")) << d.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(shortDate(QDate(2013, 3, 5)), "05-Mar-2013");
  EXPECT_EQ(shortDate(QDate(999, 12, 31)), QLocale::c().toString(QDate(999, 12, 31), "dd-MMM-yyyy"));
  EXPECT_EQ(shortDate(QDate(10000, 1, 1)), QLocale::c().toString(QDate(10000, 1, 1), "dd-MMM-yyyy"));
  EXPECT_EQ(shortDate(QDate()), "");
  EXPECT_EQ(parseShortDate(shortDate(QDate(2020, 2, 29))), QDate(2020, 2, 29));
}

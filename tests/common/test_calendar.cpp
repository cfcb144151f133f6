/*
 * Checks the month arithmetic and the holiday rules for print and office days. The holiday tests
 * share rows written by the fixture and ask the same question two ways, by a query for one day and
 * by a HolidayCalendar loaded for a range, which must agree. The answer depends on the unit and
 * product in the WorkingYear passed in, so the product is set before the year is used. An older
 * year is looked up in a schema named by the configuration.
 */
#include <gtest/gtest.h>

#include "common/core/Calendar.h"
#include "common/core/Config.h"
#include "support/DbTest.h"

using namespace circ;

// Days from the start, middle and end of months, with February in leap and common years; a day
// that is already the first, such as 2000-02-01, comes back unchanged.
TEST(Calendar, MonthArithmetic) {
  struct Case {
    QDate day, first;
  } cases[] = {
      {QDate(2012, 2, 15), QDate(2012, 2, 1)},
      {QDate(2013, 2, 15), QDate(2013, 2, 1)},
      {QDate(2100, 2, 10), QDate(2100, 2, 1)},
      {QDate(2000, 2, 1), QDate(2000, 2, 1)},
      {QDate(2012, 12, 1), QDate(2012, 12, 1)},
      {QDate(2013, 12, 31), QDate(2013, 12, 1)},
      {QDate(2013, 3, 31), QDate(2013, 3, 1)},
      {QDate(2012, 4, 30), QDate(2012, 4, 1)},
      {QDate(2012, 9, 5), QDate(2012, 9, 1)},
  };
  for (const Case& c : cases) {
    const std::string d = c.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(FirstDayOfMonth(c.day), c.first) << d;
  }
}

class Holidays : public test::DbTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, as the rows below are written through its connection.
    DbTest::SetUp();
    // 9 and 16 December 2012 are Sundays.
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES "
              "('U01','ZAV','2012-12-11',1), ('U01','ZAV','2012-12-12',0), "
              "('U01','BRV','2012-12-11',1), ('U01','BRV','2012-12-12',0), ('U01','BRV','2012-12-16',0), "
              "('U02','ZAV','2012-12-13',0), ('U01','ZAV','2012-12-14',2), ('U01','BRV','2012-12-14',2)");
  }
};

// Every case is answered alike by the one-day tests and by a month's calendar read at once.
TEST_F(Holidays, PrintAndOfficeDays) {
  // An empty unit keeps the one WorkingYear::current() gives, and the rows of U01 then apply.
  // print and office are the expected answers, true meaning a holiday.
  struct Case {
    const char* product;
    const char* unit;
    QDate day;
    bool print, office;
  } cases[] = {
      {"ZAV", "", QDate(2012, 12, 9), false, false},   // Sunday, no row
      {"BRV", "", QDate(2012, 12, 9), true, true},     // the evening paper rests on Sundays
      {"ZAV", "", QDate(2012, 12, 11), false, true},   // office-only row
      {"BRV", "", QDate(2012, 12, 11), true, true},    // office-only row stops the evening paper too
      {"ZAV", "", QDate(2012, 12, 12), true, false},   // print holiday, office works
      {"BRV", "", QDate(2012, 12, 12), true, false},
      {"BRV", "", QDate(2012, 12, 16), true, true},    // print holiday on a Sunday
      {"ZAV", "", QDate(2012, 12, 10), false, false},
      {"ZAV", "", QDate(2012, 12, 13), false, false},  // another unit's row
      {"ZAV", "U02", QDate(2012, 12, 13), true, false},
      {"ZAV", "U02", QDate(2012, 12, 12), false, false},
      {"ZAV", "U01", QDate(2012, 12, 12), true, false},
      {"ZAV", "", QDate(2012, 12, 14), false, false},  // a row neither of print nor of office
      {"BRV", "", QDate(2012, 12, 14), true, false},   // any row of its own stops the evening paper
  };
  for (const Case& c : cases) {
    // Set before WorkingYear::current() is read, since the case's product reaches the calls below
    // in no other way.
    ctx().ProductCode = c.product;
    const std::string what = std::string(c.product) + " " + c.unit + " " + c.day.toString(Qt::ISODate).toStdString();
    WorkingYear year = WorkingYear::current();
    if (*c.unit) year.unit = c.unit;
    EXPECT_EQ(IsHoliday(year, c.day), c.print) << what;
    EXPECT_EQ(IsHolidayAffRec(year, c.day), c.office) << what;
    const HolidayCalendar month = HolidayCalendar::load(year, QDate(2012, 12, 1), QDate(2012, 12, 31));
    EXPECT_EQ(month.isHoliday(c.day), c.print) << what;
    EXPECT_EQ(month.isHolidayAffRec(c.day), c.office) << what;
  }
}

TEST_F(Holidays, AMonthIsReadInOneQuery) {
  // The server's count of statements sent on this connection. Without a row it gives -1 both
  // times, a difference of 0, so the check for 2 below still fails.
  auto questions = [&] {
    QSqlQuery q = db().query("SHOW SESSION STATUS LIKE 'Questions'");
    return q.next() ? q.value(1).toLongLong() : -1;
  };
  const qint64 before = questions();
  WorkingYear year = WorkingYear::current();
  year.product = "BRV";
  // Loading is the one statement allowed between the two counts; holidays() must answer from what
  // was loaded, or the difference would pass 2.
  const HolidayCalendar cal = HolidayCalendar::load(year, QDate(2012, 12, 1), QDate(2012, 12, 31));
  const QSet<QDate> print = cal.holidays();
  // The status query itself counts once.
  EXPECT_EQ(questions() - before, 2);
  // Five Sundays (2, 9, 16, 23, 30) and the rows of the 11th, 12th and 14th; the 16th is both and
  // stands once.
  EXPECT_EQ(print, (QSet<QDate>{QDate(2012, 12, 2), QDate(2012, 12, 9), QDate(2012, 12, 11), QDate(2012, 12, 12),
                                QDate(2012, 12, 14), QDate(2012, 12, 16), QDate(2012, 12, 23), QDate(2012, 12, 30)}));
  // A day outside the range is still answered right.
  EXPECT_TRUE(cal.isHoliday(QDate(2013, 1, 6)));
  EXPECT_FALSE(cal.isHoliday(QDate(2013, 1, 7)));
}

TEST_F(Holidays, OlderYearIsReadFromItsOwnSchema) {
  const QString older = extraSchema("circulation");
  // Must be set before IsHolidayOldYear is called, which finds the older schema through it.
  Config::setValue("database/older_year_schema", older);
  db().exec("INSERT INTO " + qualified(older, "holiday_master") +
            " (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES ('U01','ZAV','2012-12-20',0)");
  EXPECT_TRUE(IsHolidayOldYear(WorkingYear::current(), QDate(2012, 12, 20)));
  EXPECT_FALSE(IsHoliday(WorkingYear::current(), QDate(2012, 12, 20)));
  // The 12th is a print holiday in the current schema, so a true here would mean that the wrong
  // schema was read.
  EXPECT_FALSE(IsHolidayOldYear(WorkingYear::current(), QDate(2012, 12, 12)));
}

// Values a user can type that the columns cannot hold as typed: they are refused, or read as
// what they mean, and never stored changed.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

using namespace circ;

TEST(BadValues, CountsAreCheckedAgainstTheColumnRangeBeforeTheyAreAdded) {
  struct Case {
    std::int64_t previous, plus, minus;
    std::optional<int> total;
  };
  const QList<Case> cases = {
      {2147483647, 5, 0, std::nullopt},
      {0, 3000000000LL, 0, std::nullopt},
      {-2147483647, 0, 2, std::nullopt},
      {2147483640, 7, 0, 2147483647},
      {10, 5, 3, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(countAfter(c.previous, c.plus, c.minus), c.total) << c.previous << "+" << c.plus;
}

class BadDates : public test::DbTest {};

// A date outside the years 1900 to 9999 is never written (it would become the zero date or
// another day); the edges of the range are stored as they are.
TEST_F(BadDates, DatesOutsideTheStoredYearsAreRefused) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY, d DATE, ts DATETIME)");
  struct Case {
    QVariant value;
    bool stored;
  };
  const QList<Case> cases = {
      {QDate(1899, 12, 31), false},
      {QDate(212, 5, 1), false},
      {QDateTime(QDate(1012, 1, 1), QTime(10, 0)), false},
      {QDate(1900, 1, 1), true},
      {QDate(9999, 12, 31), true},
      {QDateTime(QDate(2012, 12, 10), QTime(10, 30)), true},
  };
  int id = 0;
  for (const Case& c : cases) {
    ++id;
    const QString column = c.value.typeId() == QMetaType::QDate ? "d" : "ts";
    bool refused = false;
    try {
      db().exec("INSERT INTO t (id, " + column + ") VALUES (?, ?)", {id, c.value});
    } catch (const DbError& e) {
      refused = true;
      EXPECT_TRUE(e.text().contains("1900 to 9999")) << e.text().toStdString();
    }
    EXPECT_EQ(refused, !c.stored) << c.value.toString().toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t WHERE id = ?", {id}).toInt(), c.stored ? 1 : 0);
  }
  EXPECT_EQ(db().scalar("SELECT d FROM t WHERE id = 4").toDate(), QDate(1900, 1, 1));
  // Reads compare with any date.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t WHERE d > ?", {QDate(1899, 12, 30)}).toInt(), 2);
}

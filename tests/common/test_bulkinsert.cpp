// Many rows in few statements: every value arrives as it was given, whichever way the rows travel.
#include <gtest/gtest.h>

#include "common/core/BulkInsert.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

TEST_F(DbTest, BulkInsertKeepsEveryValue) {
  db().exec("CREATE TABLE bulk_rows (code VARCHAR(20) NOT NULL, name VARCHAR(50) NULL, day DATE NULL,"
            " amount DECIMAL(14,3) NOT NULL DEFAULT 0, n INT NOT NULL)");
  const QStringList columns{"code", "name", "day", "amount", "n"};
  QList<QVariantList> rows;
  const QVariant nullText(QMetaType::fromType<QString>());
  rows << QVariantList{"A'1", QString::fromUtf8("മലയാളം \"q\" \\ ,"), QDate(2013, 1, 31), "37.555", 1}
       << QVariantList{"A2", nullText, QVariant(QMetaType::fromType<QDate>()), "-0.005", -2};
  for (int i = 3; i <= 7; ++i) rows << QVariantList{QString("A%1").arg(i), "x", QDate(2013, 2, i), "1", i};
  const QString want =
      "A'1|" + QString::fromUtf8("മലയാളം \"q\" \\ ,") + "|2013-01-31|37.555|1;A2|NULL|NULL|-0.005|-2;"
      "A3|x|2013-02-03|1.000|3;A4|x|2013-02-04|1.000|4;A5|x|2013-02-05|1.000|5;A6|x|2013-02-06|1.000|6;"
      "A7|x|2013-02-07|1.000|7";
  auto stored = [&] {
    QStringList out;
    QSqlQuery q = db().query("SELECT code, name, day, amount, n FROM bulk_rows ORDER BY n = -2, n");
    while (q.next()) {
      QStringList f;
      for (int i = 0; i < 5; ++i) f << dbText(q.value(i));
      out << f.join('|');
    }
    return out;
  };
  struct Way {
    const char* name;
    std::function<void()> write;
  };
  const std::vector<Way> ways = {
      {"bound values, 3 rows a statement", [&] { insertRows(db(), qualified(circDb, "bulk_rows"), columns, rows, 3); }},
      {"as JSON, 3 rows a statement", [&] { insertJsonRows(db(), circDb, "bulk_rows", columns, rows, 3); }},
      {"as JSON, all at once", [&] { insertJsonRows(db(), circDb, "bulk_rows", columns, rows); }},
  };
  for (const Way& w : ways) {
    db().exec("DELETE FROM bulk_rows");
    w.write();
    QStringList got = stored();
    // The row with the negative count sorts last; put it back in second place.
    got.move(got.size() - 1, 1);
    EXPECT_EQ(got.join(';'), want) << w.name;
  }
  // A column the table does not have is refused before anything is written.
  db().exec("DELETE FROM bulk_rows");
  EXPECT_THROW(insertJsonRows(db(), circDb, "bulk_rows", {"code", "nope"}, {{"A", "B"}}), DbError);
  EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_rows"), QStringList{"0"});
}

}  // namespace circ::test

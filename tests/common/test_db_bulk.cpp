#include <gtest/gtest.h>

#include <QSqlQuery>

#include "common/core/DbBulk.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// Every kind of column a reading meets: codes, names in Malayalam, NULLs, whole numbers,
// exact decimals, dates (the zero date included) and times.
class BulkReading : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("SET SESSION sql_mode = ''");
    db().exec(
        "CREATE TABLE t (id INT PRIMARY KEY, code VARCHAR(20), name VARCHAR(100), n BIGINT, m DECIMAL(14,2),"
        " d DATE, tm TIME, ts DATETIME, note TEXT)");
    const QString names[] = {QString::fromUtf8("മലയാളം പത്രം"), "O'Brien", "", QString::fromUtf8("ഏജന്റ് 𝄞 ക")};
    QVariantList p;
    QStringList tuples;
    for (int i = 1; i <= kRows; ++i) {
      tuples << "(?, ?, ?, ?, ?, ?, ?, ?, ?)";
      const bool nulls = i % 7 == 0;
      p << i << (nulls ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString("A%1").arg(i, 5, 10, QChar('0'))))
        << names[i % 4] + QString::number(i) << (qint64(i) * 1000003LL - 5000000000LL)
        << (nulls ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString("%1.%2").arg(i * 37).arg(i % 100, 2, 10, QChar('0'))))
        << (i % 11 == 0 ? QVariant(QString("0000-00-00")) : QVariant(QDate(2012, 4, 1).addDays(i % 400)))
        << QString("%1:%2:05").arg(i % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'))
        << QString("2013-01-%1 10:20:30").arg(1 + i % 28, 2, 10, QChar('0')) << QString("x").repeated(i % 300);
      if (tuples.size() == 200 || i == kRows) {
        db().exec("INSERT INTO t VALUES " + tuples.join(','), p);
        tuples.clear();
        p.clear();
      }
    }
  }
  static constexpr int kRows = 1337;
};

}  // namespace

TEST_F(BulkReading, GivesTheSameValuesAsTheRowByRowReading) {
  const QString sql = "SELECT id, code, name, n, m, d, tm, ts, note, CONCAT(code, name), COUNT(*) OVER () FROM t"
                      " WHERE id > ? ORDER BY id";
  // Blocks of one row, of a size that does not divide the rows, and of the usual size.
  for (const int block : {1, 97, 512}) {
    SCOPED_TRACE(block);
    QSqlQuery q = db().query(sql, {0});
    BulkReader b(db(), sql, {0}, block);
    ASSERT_EQ(b.columnCount(), 11);
    int rows = 0;
    while (q.next()) {
      ASSERT_TRUE(b.next()) << "row " << rows;
      for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        // NULL is NULL whatever type the row-by-row reading gives it.
        ASSERT_EQ(b.isNull(c), q.value(c).isNull());
        if (!b.isNull(c)) {
          EXPECT_EQ(b.value(c), q.value(c)) << b.value(c).toString().toStdString() << " / " << q.value(c).toString().toStdString();
        }
      }
      EXPECT_EQ(b.integer(0), q.value(0).toLongLong());
      EXPECT_EQ(b.text(2), q.value(2).toString());
      // The bytes of a text column are its text, NULL and empty alike as nothing.
      EXPECT_EQ(QString::fromUtf8(b.bytes(2)), q.value(2).toString());
      EXPECT_EQ(QString::fromUtf8(b.bytes(1)), q.value(1).toString());
      EXPECT_EQ(b.bytes(1).isEmpty(), q.value(1).toString().isEmpty());
      EXPECT_EQ(b.date(5), q.value(5).toDate());
      ++rows;
    }
    EXPECT_FALSE(b.next());
    EXPECT_FALSE(b.next());
    EXPECT_EQ(rows, kRows);
  }
}

TEST_F(BulkReading, EmptyResultsBoundValuesAndErrors) {
  // Bound text in Malayalam selects exactly its row.
  const QString name = QString::fromUtf8("മലയാളം പത്രം") + "8";
  BulkReader one(db(), "SELECT id, name FROM t WHERE name = ?", {name});
  ASSERT_TRUE(one.next());
  EXPECT_EQ(one.toInt(0), 8);
  EXPECT_EQ(one.text(1), name);
  EXPECT_FALSE(one.next());

  BulkReader none(db(), "SELECT id, name FROM t WHERE id < ?", {0});
  EXPECT_FALSE(none.next());

  EXPECT_THROW(BulkReader(db(), "SELECT no_such_column FROM t"), DbError);
  // Numbers and dates have no bytes of their own to give.
  BulkReader typed(db(), "SELECT id, d FROM t WHERE id = 1");
  ASSERT_TRUE(typed.next());
  EXPECT_THROW(typed.bytes(0), DbError);
  EXPECT_THROW(typed.bytes(1), DbError);
  // The connection reads on normally afterwards.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), kRows);
}

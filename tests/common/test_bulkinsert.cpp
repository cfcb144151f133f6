// Many rows in few statements: every value arrives as it was given, whichever way the rows travel.
#include <gtest/gtest.h>

#include <climits>
#include <future>

#include "common/core/BulkInsert.h"
#include "support/DbTest.h"
#include "support/EarlierBulkForms.h"
#include "support/WidgetTest.h"

namespace circ::test {

namespace {

struct Way {
  const char* name;
  std::function<void()> write;
};

}  // namespace

TEST_F(DbTest, BulkInsertKeepsEveryValue) {
  db().exec("CREATE TABLE bulk_rows (code VARCHAR(20) NOT NULL, name VARCHAR(50) NULL, day DATE NULL,"
            " amount DECIMAL(14,3) NOT NULL DEFAULT 0, n INT NOT NULL, big BIGINT NULL, at TIME NULL)");
  const QStringList columns{"code", "name", "day", "amount", "n", "big", "at"};
  QList<QVariantList> rows;
  const QVariant nullText(QMetaType::fromType<QString>());
  const QVariant nullDate(QMetaType::fromType<QDate>());
  const QVariant nullNumber(QMetaType::fromType<qlonglong>());
  const QString malayalam = QString::fromUtf8("മലയാളം \"q\" \\ , 'x'");
  rows << QVariantList{"A'1", malayalam, QDate(2013, 1, 31), "37.555", 1, qlonglong(9007199254740993), "23:59:58"}
       << QVariantList{"A2", nullText, nullDate, "-0.005", -2, nullNumber, QTime(6, 5, 4)}
       // A whole number given as text, and an empty text beside a null one.
       << QVariantList{"A3", "", QDate(1900, 1, 1), 12, "3", 0, nullText}
       << QVariantList{"A4", QString("w").repeated(50), QDate(9999, 12, 31), "99999999999.999", 4, -1, nullText};
  for (int i = 5; i <= 9; ++i) rows << QVariantList{QString("A%1").arg(i), "x", QDate(2013, 2, i), "1", i, i, nullText};
  QStringList want{"A'1|" + malayalam + "|2013-01-31|37.555|1|9007199254740993|23:59:58",
                   "A2|NULL|NULL|-0.005|-2|NULL|06:05:04",
                   "A3||1900-01-01|12.000|3|0|NULL",
                   "A4|" + QString("w").repeated(50) + "|9999-12-31|99999999999.999|4|-1|NULL"};
  for (int i = 5; i <= 9; ++i) want << QString("A%1|x|2013-02-0%1|1.000|%1|%1|NULL").arg(i);
  auto stored = [&] {
    QStringList out;
    QSqlQuery q = db().query("SELECT code, name, day, amount, n, big, at FROM bulk_rows ORDER BY code");
    while (q.next()) {
      QStringList f;
      for (int i = 0; i < 7; ++i) f << dbText(q.value(i));
      out << f.join('|');
    }
    return out;
  };
  const QString table = qualified(circDb, "bulk_rows");
  const std::vector<Way> ways = {
      {"bound arrays, blocks as large as allowed", [&] { insertRows(db(), table, columns, rows); }},
      {"bound arrays, 2 rows a block", [&] { insertRows(db(), table, columns, rows, 2); }},
      {"bound arrays, a row a block", [&] { insertRows(db(), table, columns, rows, 1); }},
      {"earlier form: multi-row VALUES, 3 rows a statement", [&] { insertValueRows(db(), table, columns, rows, 3); }},
      {"earlier form: JSON", [&] { insertJsonRows(db(), circDb, "bulk_rows", columns, rows); }},
  };
  for (const Way& w : ways) {
    db().exec("DELETE FROM bulk_rows");
    try {
      w.write();
    } catch (const DbError& e) {
      ADD_FAILURE() << w.name << ": " << e.text().toStdString();
      continue;
    }
    EXPECT_EQ(stored(), want) << w.name;
  }
}

TEST_F(DbTest, BulkInsertRefusesWhatItCannotStoreAndLeavesNothing) {
  db().exec("CREATE TABLE bulk_keys (code VARCHAR(5) NOT NULL PRIMARY KEY, day DATE NOT NULL, n INT NOT NULL)");
  const QString table = qualified(circDb, "bulk_keys");
  const QStringList columns{"code", "day", "n"};
  auto rowsWith = [](int at, const QVariantList& odd) {
    QList<QVariantList> rows;
    for (int i = 0; i < 12; ++i) rows << QVariantList{QString("K%1").arg(i), QDate(2013, 1, 1), i};
    rows[at] = odd;
    return rows;
  };
  struct Case {
    const char* what;
    QList<QVariantList> rows;
  };
  const std::vector<Case> cases = {
      {"a key written twice, in a later block", rowsWith(9, {"K1", QDate(2013, 1, 1), 9})},
      {"a text too long for its column", rowsWith(5, {"K123456", QDate(2013, 1, 1), 5})},
      {"a number its column cannot hold", rowsWith(7, {"K7", QDate(2013, 1, 1), qlonglong(1) << 40})},
      {"a null in a column that takes none", rowsWith(3, {"K3", QVariant(QMetaType::fromType<QDate>()), 3})},
      {"a date outside the years the program stores", rowsWith(11, {"K11", QDate(1899, 12, 31), 11})},
      {"a row short of a value", rowsWith(2, {"K2", QDate(2013, 1, 1)})},
  };
  for (const Case& c : cases) {
    bool refused = false;
    try {
      Transaction t(db());
      insertRows(db(), table, columns, c.rows, 4);
      t.commit();
    } catch (const DbError&) {
      refused = true;
    }
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_keys"), QStringList{"0"}) << c.what;
  }
  // The connection goes on as before.
  insertRows(db(), table, columns, rowsWith(0, {"K0", QDate(2013, 1, 2), 0}));
  EXPECT_EQ(storedValues(db(), "SELECT COUNT(*), MAX(day) FROM bulk_keys"), (QStringList{"12", "2013-01-02"}));
}

// Blocks of hundreds of rows are laid out while the block before them is stored: every row
// still arrives once and as given, in blocks whose widest text differs from one to the next, and
// a row the server refuses in a late block leaves nothing behind.
TEST_F(DbTest, BulkInsertOfManyBlocksKeepsEveryRow) {
  db().exec("CREATE TABLE bulk_many (code VARCHAR(10) NOT NULL PRIMARY KEY, name VARCHAR(400) NULL, day DATE NULL,"
            " amount DECIMAL(14,3) NOT NULL, n INT NOT NULL)");
  const QString table = qualified(circDb, "bulk_many");
  const QStringList columns{"code", "name", "day", "amount", "n"};
  const QVariant nullDate(QMetaType::fromType<QDate>());
  const QVariant nullText(QMetaType::fromType<QString>());
  QList<QVariantList> rows;
  QStringList want;
  for (int i = 0; i < 2345; ++i) {
    const QString code = QString("K%1").arg(i, 5, 10, QChar('0'));
    // A wide name now and then, so that blocks differ in their widest cell.
    const QString name = i % 7 == 0 ? QString() : QString("n%1").arg(i) + QString("x").repeated(i % 997 == 3 ? 380 : i % 13);
    const QDate day = QDate(2013, 1, 1).addDays(i % 400);
    const QString amount = QString("%1%2.%3").arg(i % 2 ? "-" : "").arg(i).arg(i % 1000, 3, 10, QChar('0'));
    rows << QVariantList{code, i % 7 == 0 ? nullText : QVariant(name), i % 11 == 0 ? nullDate : QVariant(day), amount, i};
    want << code + "|" + (i % 7 == 0 ? "NULL" : name) + "|" + (i % 11 == 0 ? "NULL" : day.toString(Qt::ISODate)) + "|" +
                amount + "|" + QString::number(i);
  }
  auto stored = [&] {
    return storedValues(db(), "SELECT CONCAT_WS('|', code, IFNULL(name, 'NULL'), IFNULL(day, 'NULL'), amount, n)"
                              " FROM bulk_many ORDER BY code");
  };
  for (int perBlock : {300, 1000, 0}) {
    db().exec("DELETE FROM bulk_many");
    Transaction t(db());
    insertRows(db(), table, columns, rows, perBlock);
    t.commit();
    EXPECT_EQ(stored(), want) << perBlock << " rows a block";
  }
  // A key written twice in the eighth block of 300: the save fails and keeps none of its rows.
  db().exec("DELETE FROM bulk_many");
  QList<QVariantList> twice = rows;
  twice[2200][0] = rows[10][0];
  bool refused = false;
  try {
    Transaction t(db());
    insertRows(db(), table, columns, twice, 300);
    t.commit();
  } catch (const DbError&) {
    refused = true;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_many"), QStringList{"0"});
  insertRows(db(), table, columns, rows.mid(0, 600), 300);
  EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_many"), QStringList{"600"});
}

// Blocks of the writer's own size go ten rows a statement, the rows after the last whole
// statement one a statement: the rows keep their order (the table's running key numbers them as
// given), and a row the server refuses in either part leaves nothing behind.
TEST_F(DbTest, BulkInsertOfRowsInStatementsOfManyRowsKeepsTheirOrder) {
  db().exec("CREATE TABLE bulk_order (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
            " code VARCHAR(10) NOT NULL UNIQUE, day DATE NULL, amount DECIMAL(14,3) NOT NULL, n INT NULL)");
  const QString table = qualified(circDb, "bulk_order");
  const QStringList columns{"code", "day", "amount", "n"};
  const QVariant nullNumber(QMetaType::fromType<qlonglong>());
  QList<QVariantList> rows;
  QStringList want;
  // 5,237 rows: blocks of whole statements and a few rows after the last of them; codes that do
  // not sort as they are given.
  for (int i = 0; i < 5237; ++i) {
    const QString code = QString("C%1").arg((i * 7919) % 100003, 6, 10, QChar('0'));
    const QDate day = QDate(2013, 1, 1).addDays(i % 300);
    rows << QVariantList{code, day, QString("%1.%2").arg(i).arg(i % 1000, 3, 10, QChar('0')), i % 5 ? QVariant(i) : nullNumber};
    want << code + "|" + day.toString(Qt::ISODate) + "|" + QString("%1.%2").arg(i).arg(i % 1000, 3, 10, QChar('0')) + "|" +
                (i % 5 ? QString::number(i) : QString("NULL"));
  }
  const QString read = "SELECT CONCAT_WS('|', code, day, amount, IFNULL(n, 'NULL')) FROM bulk_order ORDER BY id";
  for (const qsizetype count : {qsizetype(100), qsizetype(149), rows.size()}) {
    db().exec("TRUNCATE TABLE bulk_order");
    insertRows(db(), table, columns, rows.mid(0, count));
    EXPECT_EQ(storedValues(db(), read), want.mid(0, count)) << count << " rows";
  }
  for (const qsizetype at : {qsizetype(2501), rows.size() - 2}) {
    db().exec("TRUNCATE TABLE bulk_order");
    QList<QVariantList> twice = rows;
    twice[at][0] = rows[at / 3][0];
    bool refused = false;
    try {
      Transaction t(db());
      insertRows(db(), table, columns, twice);
      t.commit();
    } catch (const DbError&) {
      refused = true;
    }
    EXPECT_TRUE(refused) << at;
    EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_order"), QStringList{"0"}) << at;
  }
}

// Whole numbers travel in four bytes where every one of their column fits, in eight otherwise:
// each stored as given, whatever the widest of its column and wherever that stands among the
// blocks, and a number too large for its column still refused.
TEST_F(DbTest, BulkInsertOfWholeNumbersKeepsEachWhateverItsWidth) {
  db().exec("CREATE TABLE bulk_numbers (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, n INT NULL,"
            " big BIGINT NULL, small TINYINT NOT NULL, u INT UNSIGNED NULL, ub BIGINT UNSIGNED NULL)");
  const QString table = qualified(circDb, "bulk_numbers");
  const QStringList columns{"n", "big", "small", "u", "ub"};
  const QVariant nullNumber(QMetaType::fromType<qlonglong>());
  struct Case {
    const char* what;
    int rows;
    int wideAt;  // the row of the one value past four bytes (-1: none)
  };
  const Case cases[] = {
      {"every value in four bytes", 230, -1},
      {"the first value wider", 230, 0},
      {"a value wider in a late block", 5237, 5100},
      {"the last value wider, after the last whole statement", 149, 148},
  };
  for (const Case& c : cases) {
    QList<QVariantList> rows;
    QStringList want;
    for (int i = 0; i < c.rows; ++i) {
      // The bounds of four bytes, signed and not, and values near them.
      const qlonglong n = i % 5 == 0 ? qlonglong(INT_MAX) - i % 3 : i % 5 == 1 ? qlonglong(INT_MIN) + i % 3 : -i;
      const qlonglong big = i == c.wideAt ? qlonglong(1) << 40 | i : i % 4 == 0 ? qlonglong(INT_MIN) : i * 1000;
      const qlonglong u = i % 3 == 0 ? qlonglong(UINT_MAX) : i;
      const qulonglong ub = i == c.wideAt ? qulonglong(1) << 41 | qulonglong(i) : qulonglong(i) * 7;
      rows << QVariantList{i % 7 == 3 ? nullNumber : QVariant(int(n)), big, i % 2 ? -128 + i % 5 : 127 - i % 5,
                           i % 11 == 4 ? nullNumber : QVariant(u), QVariant::fromValue(ub)};
      want << QStringList{i % 7 == 3 ? QString("NULL") : QString::number(n), QString::number(big),
                          QString::number(i % 2 ? -128 + i % 5 : 127 - i % 5),
                          i % 11 == 4 ? QString("NULL") : QString::number(u), QString::number(ub)}
                  .join('|');
    }
    const QString read = "SELECT CONCAT_WS('|', IFNULL(n, 'NULL'), big, small, IFNULL(u, 'NULL'), ub) FROM bulk_numbers ORDER BY id";
    for (const int perBlock : {0, 300}) {
      db().exec("TRUNCATE TABLE bulk_numbers");
      insertRows(db(), table, columns, rows, perBlock);
      EXPECT_EQ(storedValues(db(), read), want) << c.what << ", " << perBlock << " rows a block";
    }
  }
  // Too large for its column, in four bytes or eight: refused, and nothing stored.
  struct Refused {
    const char* what;
    QString column;
    qlonglong value;
  };
  const Refused refused[] = {{"300 into a TINYINT", "small", 300},
                             {"2^31 into an INT", "n", qlonglong(INT_MAX) + 1},
                             {"-1 into an INT UNSIGNED", "u", -1}};
  for (const Refused& r : refused) {
    db().exec("TRUNCATE TABLE bulk_numbers");
    QList<QVariantList> rows;
    for (int i = 0; i < 120; ++i) rows << QVariantList{i, i, 1, i, i};
    rows[117][columns.indexOf(r.column)] = r.value;
    bool failed = false;
    try {
      Transaction t(db());
      insertRows(db(), table, columns, rows);
      t.commit();
    } catch (const DbError&) {
      failed = true;
    }
    EXPECT_TRUE(failed) << r.what;
    EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_numbers"), QStringList{"0"}) << r.what;
  }
}

// Rows made ready on another thread store as insertRows stores them: every row once, in the
// order given, in whole statements (the first block of a write smaller than the others), in the
// rows after the last of them, or a row a statement; a row that does not match the columns is
// refused when it is made ready, before anything is written.
TEST_F(DbTest, BulkRowsMadeReadyAheadStoreAsInsertRowsDoes) {
  db().exec("CREATE TABLE bulk_ready (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
            " code VARCHAR(10) NOT NULL UNIQUE, name VARCHAR(400) NULL, day DATE NULL, amount DECIMAL(14,3) NOT NULL,"
            " n INT NULL)");
  const QString table = qualified(circDb, "bulk_ready");
  const QStringList columns{"code", "name", "day", "amount", "n"};
  const QVariant nullNumber(QMetaType::fromType<qlonglong>());
  const QVariant nullText(QMetaType::fromType<QString>());
  QList<QVariantList> rows;
  QStringList want;
  for (int i = 0; i < 12345; ++i) {
    const QString code = QString("R%1").arg((i * 7919) % 100003, 6, 10, QChar('0'));
    // Names whose widest differs from block to block.
    const QString name = i % 9 == 0 ? QString() : QString("n%1").arg(i) + QString("y").repeated(i % 991 == 5 ? 350 : i % 17);
    const QDate day = QDate(2013, 1, 1).addDays(i % 365);
    const QString amount = QString("%1%2.%3").arg(i % 3 || i == 0 ? "" : "-").arg(i).arg(i % 1000, 3, 10, QChar('0'));
    rows << QVariantList{code, i % 9 == 0 ? nullText : QVariant(name), day, amount, i % 5 ? QVariant(i) : nullNumber};
    want << QStringList{code, i % 9 == 0 ? QString("NULL") : name, day.toString(Qt::ISODate), amount,
                        i % 5 ? QString::number(i) : QString("NULL")}
                .join('|');
  }
  const QString read =
      "SELECT CONCAT_WS('|', code, IFNULL(name, 'NULL'), day, amount, IFNULL(n, 'NULL')) FROM bulk_ready ORDER BY id";
  struct Case {
    qsizetype count;
    int perBlock;
  };
  // Fewer rows than two statements, whole statements, rows after the last of them, more than a
  // first block, more than several blocks, a row a statement, one row.
  const Case cases[] = {{60, 0}, {100, 0}, {149, 0}, {1049, 0}, {12345, 0}, {5237, 300}, {1, 0}};
  for (const Case& c : cases) {
    db().exec("TRUNCATE TABLE bulk_ready");
    const QList<QVariantList> part = rows.mid(0, c.count);
    std::future<BulkRows> made = std::async(std::launch::async, [&] { return BulkRows(table, columns, part, c.perBlock); });
    const BulkRows ready = made.get();
    EXPECT_EQ(ready.size(), c.count);
    {
      Transaction t(db());
      insertRows(db(), ready);
      t.commit();
    }
    EXPECT_EQ(storedValues(db(), read), want.mid(0, c.count)) << c.count << " rows, " << c.perBlock << " a block";
    // Written again into the emptied table: the same rows.
    db().exec("TRUNCATE TABLE bulk_ready");
    insertRows(db(), ready);
    EXPECT_EQ(storedValues(db(), read), want.mid(0, c.count)) << c.count << " rows written again";
  }
  db().exec("TRUNCATE TABLE bulk_ready");
  QList<QVariantList> short_ = rows;
  short_[4000].removeLast();
  EXPECT_THROW(BulkRows(table, columns, short_), DbError);
  EXPECT_EQ(storedValues(db(), "SELECT COUNT(*) FROM bulk_ready"), QStringList{"0"});
}

}  // namespace circ::test

#include <gtest/gtest.h>

#include "common/core/Db.h"
#include "common/core/Money.h"
#include "common/core/SchemaLoader.h"
#include "support/DbTest.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>

using namespace circ;

class DbAccess : public test::DbTest {};

TEST_F(DbAccess, BoundTextRoundTripsExactly) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(100), m DECIMAL(14,2))");
  const QStringList texts = {"O'Brien", "back\\slash", QString::fromUtf8("മലയാളം പത്രം"), "50% _x_"};
  int id = 0;
  for (const QString& s : texts) db().exec("INSERT INTO t VALUES (?, ?, ?)", {++id, s, QString("1234567890.15")});
  id = 0;
  for (const QString& s : texts) EXPECT_EQ(db().scalar("SELECT s FROM t WHERE id = ?", {++id}).toString(), s);
  // DECIMAL arrives as exact text under the high-precision policy.
  EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(m) FROM t")).toString(), "4938271560.60");
  // Typed % and _ match themselves only.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t WHERE s LIKE ?", {"%" + likeLiteral("% _") + "%"}).toInt(), 1);
}

TEST_F(DbAccess, TransactionRollsBackUnlessCommitted) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
  {
    Transaction t(db());
    db().exec("INSERT INTO t VALUES (1)");
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 0);
  {
    Transaction t(db());
    db().exec("INSERT INTO t VALUES (2)");
    t.commit();
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 1);
  EXPECT_THROW(db().exec("INSERT INTO t VALUES (2)"), DbError);
}

TEST(Identifiers, OnlyPlainNamesAreSpliced) {
  for (const char* ok : {"vennora", "circulation1213", "accs_12_13"}) EXPECT_TRUE(isSafeIdentifier(ok)) << ok;
  for (const char* bad : {"", "a b", "x`; DROP DATABASE y", "a.b", "a-b", "a'"}) {
    EXPECT_FALSE(isSafeIdentifier(bad)) << bad;
    EXPECT_THROW(ident(bad), DbError) << bad;
  }
}

TEST(SqlFiles, SplitAtLineEndingSemicolons) {
  const QStringList s = splitSqlStatements("-- comment\nCREATE TABLE a (x INT);\n\nINSERT INTO a VALUES (1);\nSELECT ';'");
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s[0], "CREATE TABLE a (x INT)");
  EXPECT_EQ(s[2], "SELECT ';'");
}

// Load order rests on the number each schema file begins with, so no two files of a folder share one.
TEST(SqlFiles, EachFolderNumbersItsFilesOnce) {
  for (const QString& kind : QDir(CIRC_DB_DIR).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QStringList files = schemaFiles(QString(CIRC_DB_DIR) + "/" + kind);
    EXPECT_FALSE(files.isEmpty()) << kind.toStdString();
  }
  struct Case {
    QStringList names;
    QString refusalNames;  // empty: accepted
  } cases[] = {
      {{"010_a.sql", "020_b.sql"}, ""},
      {{"010_a.sql", "010_b.sql"}, "010_a.sql and 010_b.sql"},
      {{"010_a.sql", "b.sql"}, "b.sql does not begin"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& n : c.names) {
      QFile f(dir.filePath(n));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (c.refusalNames.isEmpty()) {
      EXPECT_EQ(schemaFiles(dir.path()).size(), c.names.size());
      continue;
    }
    try {
      schemaFiles(dir.path());
      ADD_FAILURE() << c.names.join(", ").toStdString() << " accepted";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.text().contains(c.refusalNames)) << e.text().toStdString();
    }
  }
}

TEST(MoneyType, ParsesAndPrintsExactly) {
  struct Case {
    const char* in;
    const char* out;
    bool ok;
  } cases[] = {{"1234.5", "1234.50", true}, {"-0.05", "-0.05", true}, {"1,234.505", "1234.51", true},
               {"0", "0.00", true},         {"", "0.00", false},      {"12a", "0.00", false}};
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_EQ(Money::parse(c.in, &ok).toString(), c.out) << c.in;
    EXPECT_EQ(ok, c.ok) << c.in;
    // The driver's bytes read alike, to the thousandth.
    bool bytesOk = false;
    EXPECT_EQ(Money::parseBytes(QByteArrayView(c.in), &bytesOk), Money::parse(c.in)) << c.in;
    EXPECT_EQ(bytesOk, c.ok) << c.in;
  }
  for (const char* exact : {"858.000", "-12.3456", "0.0005", "123456789012345.999"})
    EXPECT_EQ(Money::parseBytes(QByteArrayView(exact)).thousandths(), Money::parse(exact).thousandths()) << exact;
  EXPECT_EQ((Money::parse("0.10") * 3 + Money::parse("0.20")).toString(), "0.50");
}

// Thousandths are kept exactly; rounding happens only where a value is formatted or rounded,
// half away from zero on both sides of zero.
TEST(MoneyType, ThousandthsAndRounding) {
  struct Case {
    const char* in;
    const char* two;    // toString()
    const char* three;  // toString(3)
    const char* dbText;  // toVariant()
    std::int64_t paise;
  } cases[] = {{"3.745", "3.75", "3.745", "3.745", 375},   {"-3.745", "-3.75", "-3.745", "-3.745", -375},
               {"3.7449", "3.75", "3.745", "3.745", 375},  {"0.0005", "0.00", "0.001", "0.001", 0},
               {"-0.0004", "0.00", "0.000", "0.00", 0},    {"37.5", "37.50", "37.500", "37.50", 3750},
               {".125", "0.13", "0.125", "0.125", 13},     {"999999999999999.999", "1000000000000000.00",
                                                             "999999999999999.999", "999999999999999.999",
                                                             100000000000000000}};
  for (const auto& c : cases) {
    bool ok = false;
    const Money m = Money::parse(c.in, &ok);
    EXPECT_TRUE(ok) << c.in;
    EXPECT_EQ(m.toString(), c.two) << c.in;
    EXPECT_EQ(m.toString(3), c.three) << c.in;
    EXPECT_EQ(m.toVariant().toString(), c.dbText) << c.in;
    EXPECT_EQ(m.paise(), c.paise) << c.in;
    EXPECT_EQ(Money::parse(m.toString(3)), m.rounded(3)) << c.in;
  }
  EXPECT_EQ(Money::parse("12.345").rounded(2), Money::parse("12.35"));
  EXPECT_EQ(Money::parse("-12.5").rounded(0), Money::parse("-13"));
  EXPECT_EQ(Money::parse("12.345").toString(0), "12");
  // A rate of three decimals times copies stays exact: 3.745 × 31 = 116.095.
  EXPECT_EQ((Money::parse("3.745") * 31).toString(3), "116.095");
  // Percentages round half away from zero to thousandths.
  EXPECT_EQ(Money::parse("3.75").mulDiv(25, 100).toString(3), "0.938");
  EXPECT_EQ(Money::parse("-3.75").mulDiv(25, 100).toString(3), "-0.938");
  EXPECT_EQ(Money::parse("10").mulDiv(1, 3).toString(3), "3.333");
  EXPECT_EQ(Money::parse("10").mulDiv(1, 0), Money());
  // Digits of other scripts, a bare sign or dot, and too many digits are refused, never read as zero.
  for (const QString& bad : {QString::fromUtf8("\u0967\u0968"), QString::fromUtf8("\u0D67.50"), QString("-"),
                            QString("."), QString("1.2.3"), QString("1234567890123456")}) {
    bool ok = true;
    EXPECT_EQ(Money::parse(bad, &ok), Money()) << bad.toStdString();
    EXPECT_FALSE(ok) << bad.toStdString();
  }
}

// Three decimals survive a round trip through a DECIMAL(14,3) column and sum exactly there.
TEST_F(DbAccess, ThousandthsRoundTripThroughTheServer) {
  db().exec("CREATE TABLE m3 (id INT PRIMARY KEY, a DECIMAL(14,3))");
  const Money rate = Money::parse("3.745");
  for (int i = 1; i <= 3; ++i) db().exec("INSERT INTO m3 VALUES (?, ?)", {i, (rate * i).toVariant()});
  EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(a) FROM m3")), rate * 6);
  EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(a) FROM m3")).toString(3), "22.470");
}
TEST_F(DbAccess, BoundValuesReachTheServerUnchanged) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(100), m DECIMAL(14,2), d DATE)");
  db().exec("INSERT INTO t (id, s, m, d) VALUES (?, ?, ?, ?)", {1, QString("x"), QString("3.50"), QDate(2012, 4, 1)});
  // No stray terminator reaches the stored text: literals in SQL compare equal.
  EXPECT_EQ(db().scalar("SELECT HEX(s) FROM t WHERE s = 'x'").toString(), "78");
  EXPECT_EQ(db().scalar("SELECT d FROM t WHERE id = ?", {QString("1")}).toDate(), QDate(2012, 4, 1));
  EXPECT_EQ(db().scalar("SELECT m FROM t").toString(), "3.50");
  // A '?' inside a quoted literal is not a placeholder.
  EXPECT_EQ(db().scalar("SELECT CONCAT('?', ?)", {QString("a")}).toString(), "?a");
  // Comparisons keep the column's case-insensitive collation.
  EXPECT_EQ(db().scalar("SELECT id FROM t WHERE s = ?", {QString("X")}).toInt(), 1);
  // A value the column refuses is an error, not a silent no-op.
  EXPECT_THROW(db().exec("INSERT INTO t (id, m) VALUES (?, ?)", {2, QString("abc")}), DbError);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 1);
}

// One rounding with the mode as its parameter: halves away from zero for amounts shown, to the
// even neighbour where a report asks for it; and the whole quotient of a count by days.
TEST(MoneyType, RoundingModes) {
  struct Case {
    const char* in;
    const char *away, *even;
  } cases[] = {{"2.5", "3", "2"},         {"3.5", "4", "4"},       {"-2.5", "-3", "-2"},   {"1234.5", "1235", "1234"},
               {"1235.5", "1236", "1236"}, {"2.501", "3", "3"},     {"2.499", "2", "2"},     {"0", "0", "0"}};
  for (const Case& c : cases) {
    const Money m = Money::parse(c.in);
    EXPECT_EQ(m.rounded(0, Rounding::HalfAwayFromZero).toString(0), c.away) << c.in;
    EXPECT_EQ(m.rounded(0, Rounding::HalfEven).toString(0), c.even) << c.in;
    EXPECT_EQ(m.rounded(0), m.rounded(0, Rounding::HalfAwayFromZero)) << c.in;
    EXPECT_EQ(m.roundedHalfEven(0), m.rounded(0, Rounding::HalfEven)) << c.in;
  }
  EXPECT_EQ(Money::parse("10.405").rounded(2, Rounding::HalfEven).toString(), "10.40");
  EXPECT_EQ(Money::parse("10.415").rounded(2, Rounding::HalfEven).toString(), "10.42");
  struct Q {
    std::int64_t num, den, away, even;
  } quotients[] = {{273, 26, 11, 10}, {315, 30, 11, 10}, {275, 26, 11, 11}, {270, 27, 10, 10},
                   {-273, 26, -11, -10}, {5, 0, 0, 0}, {7, -2, -4, -4}};
  for (const Q& q : quotients) {
    EXPECT_EQ(roundedQuotient(q.num, q.den, Rounding::HalfAwayFromZero), q.away) << q.num << "/" << q.den;
    EXPECT_EQ(roundedQuotient(q.num, q.den, Rounding::HalfEven), q.even) << q.num << "/" << q.den;
  }
}

// A statement of many values (the rows of a multi-row write, a long list of codes) runs and is let
// go, so what the driver holds for its bound values goes back at once; a statement of a few values
// stays prepared and runs again without being prepared again.
TEST_F(DbAccess, OnlyStatementsOfFewValuesStayPreparedOnTheConnection) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB");
  const QString prepares = "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                           " WHERE VARIABLE_NAME = 'COM_STMT_PREPARE'";
  db().scalar(prepares);  // kept itself from here on
  const auto marks = [](int n) { return QString("?,").repeated(n).chopped(1); };
  struct Case {
    const char* what;
    int values;
  };
  const Case cases[] = {{"write", 2},        {"write", Db::kMostKeptValues},  {"write", Db::kMostKeptValues + 2},
                        {"write", 2000},     {"scalar", Db::kMostKeptValues}, {"scalar", Db::kMostKeptValues + 1},
                        {"rows", 1},         {"rows", Db::kMostKeptValues + 1}, {"rows", 1000}};
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 of %2 values").arg(c.what).arg(c.values).toStdString());
    const int keptBefore = db().keptStatements();
    const qint64 preparedBefore = db().scalar(prepares).toLongLong();
    for (int run = 0; run < 2; ++run) {
      if (QLatin1String(c.what) == QLatin1String("write")) {
        const int rows = c.values / 2;
        QVariantList v;
        for (int i = 0; i < rows; ++i) v << ++id << i;
        EXPECT_EQ(db().exec("INSERT INTO t (id, n) VALUES " + QString("(?,?),").repeated(rows).chopped(1), v), rows);
        continue;
      }
      // Every id written so far, and one that is not there.
      QVariantList ids;
      for (int i = 0; i < c.values; ++i) ids << (i < id ? i + 1 : -1 - i);
      const int present = std::min(id, c.values);
      if (QLatin1String(c.what) == QLatin1String("scalar"))
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t WHERE id IN (" + marks(c.values) + ")", ids).toInt(), present);
      else
        EXPECT_EQ(db().rows("SELECT id FROM t WHERE id IN (" + marks(c.values) + ")", ids).size(), present);
    }
    const bool kept = c.values <= Db::kMostKeptValues;
    EXPECT_EQ(db().keptStatements(), keptBefore + (kept ? 1 : 0));
    EXPECT_EQ(db().scalar(prepares).toLongLong() - preparedBefore, kept ? 1 : 2);
  }
}

// Statements run through exec, scalar and rows stay prepared on the connection and run again
// with each call's own values; a result a caller still reads is never the one run again, the
// connection never holds more than its share of prepared statements, and they go with a lost
// connection.
TEST_F(DbAccess, KeptStatementsRunAgainWithTheirOwnValuesAndNeverDisturbAResultBeingRead) {
  db().exec("CREATE TABLE t (id INT PRIMARY KEY, n INT, s VARCHAR(20)) ENGINE=InnoDB");
  for (int i = 1; i <= 5; ++i) db().exec("INSERT INTO t (id, n, s) VALUES (?, ?, ?)", {i, i * 10, QString("r%1").arg(i)});
  // The same text with other values, and with a value of another type.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = ?", {i}).toInt(), i * 10);
  EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = ?", {QString("3")}).toInt(), 30);
  EXPECT_FALSE(db().scalar("SELECT n FROM t WHERE id = ?", {9}).isValid());
  const QList<QVariantList> read = db().rows("SELECT id, s FROM t WHERE n > ? ORDER BY id", {25});
  ASSERT_EQ(read.size(), 3);
  EXPECT_EQ(read[0][0].toInt(), 3);
  EXPECT_EQ(read[2][1].toString(), "r5");
  EXPECT_EQ(db().rows("SELECT id, s FROM t WHERE n > ? ORDER BY id", {45}).size(), 1);

  // A result handed out by query is read to its end while the same text runs through the others.
  const QString all = "SELECT id, n FROM t ORDER BY id";
  QSqlQuery q = db().query(all);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(db().scalar(all).toInt(), 1);
  EXPECT_EQ(db().rows(all).size(), 5);
  db().exec("UPDATE t SET n = n + ? WHERE id = ?", {1, 5});
  QList<int> ids{q.value(0).toInt()};
  while (q.next()) ids << q.value(0).toInt();
  EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = ?", {5}).toInt(), 51);

  // Many texts: the oldest make room, and every statement still gives its own answer.
  for (int i = 0; i < 3 * Db::kMostKept; ++i)
    EXPECT_EQ(db().scalar(QString("SELECT ? + %1").arg(i), {1}).toInt(), i + 1);
  EXPECT_LE(db().keptStatements(), Db::kMostKept);
  EXPECT_GT(db().keptStatements(), 0);

  // A statement that failed is prepared afresh: the same text then runs as it should.
  EXPECT_THROW(db().exec("INSERT INTO t (id, n) VALUES (?, ?)", {1, 1}), DbError);
  EXPECT_EQ(db().exec("INSERT INTO t (id, n) VALUES (?, ?)", {6, 60}), 1);

  // The connection is lost: its kept statements went with it, and the same texts run on the new one.
  admin().exec("KILL CONNECTION " + QString::number(db().scalar("SELECT CONNECTION_ID()").toInt()));
  EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = ?", {6}).toInt(), 60);
  EXPECT_EQ(db().exec("UPDATE t SET n = n + ? WHERE id = ?", {1, 6}), 1);
  EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = ?", {6}).toInt(), 61);
}

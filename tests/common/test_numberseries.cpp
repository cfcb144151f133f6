#include <gtest/gtest.h>

#include <QSet>

#include "common/core/NumberSeries.h"
#include "common/core/SeriesList.h"
#include "support/DbTest.h"

using namespace circ;

TEST(NextCodeRule, TableOfCodes) {
  struct Case {
    QString given, returned, trimmed;
  } cases[] = {
      {"CP00000001", "CP00000002", "CP00000001"}, {"JE00041", "JE00042", "JE00041"},
      {"0099", "0100", "0099"},                   {"9", "10", "9"},
      {"CP99999999", "CP100000000", "CP99999999"}, {"ABC", "ABC1", "ABC"},
      {"", "1", ""},                               {" AB0009 ", "AB0010", "AB0009"},
      {"A1B09", "A1B10", "A1B09"},                 {"X12345678901234567890", "X12345678901234567891", "X12345678901234567890"},
  };
  for (auto& c : cases) {
    QString v = c.given;
    EXPECT_EQ(NextCode(v), c.returned) << c.given.toStdString();
    EXPECT_EQ(v, c.trimmed) << c.given.toStdString();
  }
}

// A subscriber code typed in part, made whole from its unit's series value.
TEST(SubscriberCodeCompletion, TableOfTypedTexts) {
  struct Case {
    QString typed, value, completed;
  } cases[] = {
      {"DOZ45", "SDOZ000000124", "SDOZ000000045"},           // the number laid over the zeroed value
      {"DOZ1", "SDOZ000000124", "SDOZ000000001"},
      {"doz45", "SDOZ000000124", "SDOZ000000045"},           // the unit's letters come from the series
      {" DOZ45 ", "SDOZ000000124", "SDOZ000000045"},         // outer blanks dropped
      {"DOZ000000045", "SDOZ000000124", "SDOZ000000045"},    // the whole number typed
      {"DOZ123456789", "SDOZ000000124", "SDOZ123456789"},
      {"DOZ4A", "SDOZ000000124", "SDOZ00000004A"},           // unusual characters kept, width kept
      {"U0145", "SUB000001", "SUB000045"},                   // another form of series
      {"12345", "000999", "000045"},                         // a series of digits alone
      {"DOZ45", "SDOZ-X", "SDOZ45"},                         // a value without a number
      {"DOZ", "SDOZ000000124", "DOZ"},                       // no number typed: left as typed
      {"DO", "SDOZ000000124", "DO"},
      {"", "SDOZ000000124", ""},
      {"SDOZ000000045", "SDOZ000000124", "SDOZ000000045"},   // already as long as a code
      {"DOZ0000000000045", "SDOZ000000124", "DOZ0000000000045"},  // longer than a code
      {"DOZ45", "", "DOZ45"},                                // no series value
  };
  for (const Case& c : cases)
    EXPECT_EQ(completeSubscriberCode(c.typed, c.value), c.completed) << c.typed.toStdString() << " / "
                                                                       << c.value.toStdString();
}

class NumberSeriesDb : public test::DbTest {};

TEST_F(NumberSeriesDb, SubscriberCompletionReadsTheTypedUnitsSeriesWithoutAdvancingIt) {
  db().exec("INSERT INTO numbersetup VALUES ('SUB_DOZ', 'SDOZ000000124'), ('SUB_U01', 'SUB000001')");
  EXPECT_EQ(completeTypedSubscriberCode(Db::shared(), ctx().FinDb2, "DOZ45"), "SDOZ000000045");
  EXPECT_EQ(completeTypedSubscriberCode(Db::shared(), ctx().FinDb2, "U0145"), "SUB000045");
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_DOZ'").toString(), "SDOZ000000124");
  EXPECT_TRUE(plat().messages.empty());
  // A unit without a series: the number-setup message, and the text as typed.
  EXPECT_EQ(completeTypedSubscriberCode(Db::shared(), ctx().FinDb2, "KTM45"), "KTM45");
  EXPECT_EQ(plat().texts(), QStringList{"Error in Number Setup!!!.   \r\nContact System Administrator.   "});
  plat().clear();
  EXPECT_EQ(completeTypedSubscriberCode(Db::shared(), ctx().FinDb2, "   "), "   ");
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(NumberSeriesDb, ValueIsReadFromTheDefaultYearAndMissingRowsAreReported) {
  db().exec("INSERT INTO numbersetup VALUES ('AMDR_DOZ', 'AR0007')");
  ctx().FinDb = "some_older_year";  // the series always come from FinDb2
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AMDR_DOZ"), "AR0007");
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "NOPE"), "");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "NOPE"), "");
  ASSERT_EQ(plat().messages.size(), 2u);
  EXPECT_EQ(plat().lastText(), "Error in Number Setup!!!.   \r\nContact System Administrator.   ");
  // A key that is not on the list of series is noted once, a listed one never.
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{"NOPE"});
  forgetUnlistedSeriesKeys();
}

TEST_F(NumberSeriesDb, TakeSkipsStoredCodesAndAdvancesPastTheOneUsed) {
  db().exec("INSERT INTO numbersetup VALUES ('PG_U01', 'PG0003')");
  QSet<QString> stored{"PG0003", "PG0004"};
  Transaction t(db());
  const QString code = takeNextCode(db(), ctx().FinDb2, "PG_U01", [&](const QString& c) { return stored.contains(c); });
  t.commit();
  EXPECT_EQ(code, "PG0005");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0006");

  Transaction t2(db());
  EXPECT_THROW(takeNextCode(db(), ctx().FinDb2, "MISSING"), NumberSeriesMissing);
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{"MISSING"});
  forgetUnlistedSeriesKeys();
}

// Two workstations saving at the same moment never take the same code.
TEST_F(NumberSeriesDb, ConcurrentConnectionsNeverTakeTheSameCode) {
  db().exec("INSERT INTO numbersetup VALUES ('ZAV_AMD_U01', 'A000001')");
  db().exec("CREATE TABLE issued (code VARCHAR(20) NOT NULL)");
  const QStringList errors = onWorkstations(2, [](Db& conn, int) {
    for (int i = 0; i < 40; ++i) {
      Transaction t(conn);
      const QString code = takeNextCode(conn, ctx().FinDb2, "ZAV_AMD_U01");
      conn.exec("INSERT INTO issued VALUES (?)", {code});
      t.commit();
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM issued").toInt(), 80);
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT code) FROM issued").toInt(), 80);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup").toString(), "A000081");
}

/*
 * Checks how the accounts schemas of several years are found and read together, with a second
 * accounts schema standing in as last year's. The list of schemas is built from source flags,
 * settings and the working year, and a union over that list then reads one table across the years.
 * The older year is looked up separately, by matching its dates with the accounts years in the
 * master schema.
 */
#include <gtest/gtest.h>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class AccountsSchemasTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    prevDb = extraSchema("accounts");  // last year's accounts schema
    // WorkingYear::current() takes the previous year from this context, so it has to be set before
    // a test asks for the year; one test clears it again to act as a first year.
    ctx().AccPrevDb = prevDb;
  }
  QString prevDb;
};

}  // namespace

TEST_F(AccountsSchemasTest, ListedSchemasComeOnceInSourceOrderAndMissingOnesAreNamed) {
  const QString gone = "accs_" + suffix + "_gone";
  // The previous year is also among the closed ones; a name that is no identifier never counts.
  Config::setValue("ClosedAccountsSchemas", QStringList{gone, prevDb, "accs;drop", accDb});
  struct Case {
    const char* what;
    unsigned sources;
    QStringList schemas, missing;
  } cases[] = {
      {"closed, previous and current", kClosedYears | kPreviousYear | kCurrentYear, {prevDb, accDb}, {gone}},
      {"previous and current", kPreviousYear | kCurrentYear, {prevDb, accDb}, {}},
      {"current only", kCurrentYear, {accDb}, {}},
      {"the master schema holds no accounts receipts here", kMasterSchema | kCurrentYear, {accDb}, {masterDb}},
      {"nothing asked", 0, {}, {}},
  };
  for (const Case& c : cases) {
    const AccountsSchemaList l = accountsSchemas(db(), c.sources, "acc_genreceipt", WorkingYear::current());
    EXPECT_EQ(l.schemas, c.schemas) << c.what;
    EXPECT_EQ(l.missing, c.missing) << c.what;
  }
  // Another table: the master schema holds the financial years.
  EXPECT_EQ(accountsSchemas(db(), kMasterSchema, "ac_fin_year", WorkingYear::current()).schemas, QStringList{masterDb});
  // No previous year at all (a first year): nothing listed for it.
  ctx().AccPrevDb.clear();
  EXPECT_EQ(accountsSchemas(db(), kPreviousYear | kCurrentYear, "acc_genreceipt", WorkingYear::current()).schemas, QStringList{accDb});
}

TEST_F(AccountsSchemasTest, OlderYearAndItsAccountsSchemaAsTheYearListsName) {
  db().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
            " (ac_db_name, ac_from_date, ac_to_date, ac_period, ac_default) VALUES"
            " ('accs_10_11', '2010-04-01', '2011-03-31', '2010-2011', 0),"
            " ('accs_11_12', '2011-04-01', '2012-03-31', '2011-2012', 0),"
            " ('accs_12_13', '2012-04-01', '2013-03-31', '2012-2013', 1)");
  struct Case {
    const char* what;
    QString older;                  // the installation's older year schema
    QDate from, to;                 // its row in the working year's ac_fin_year; invalid: no row
    QString accounts;
  } cases[] = {
      {"a year of the same dates", "circulation1112", {2011, 4, 1}, {2012, 3, 31}, "accs_11_12"},
      {"a year ending inside an accounts year", "circulation1011", {2010, 9, 1}, {2011, 8, 31}, "accs_11_12"},
      {"an older year the years do not list", "circulation0910", {}, {}, ""},
      {"an older year before every accounts year", "circulation0809", {2008, 4, 1}, {2009, 3, 31}, ""},
      {"a name that is no identifier", "circ;1112", {2011, 4, 1}, {2012, 3, 31}, ""},
  };
  for (const Case& c : cases) {
    // The years are rebuilt for each case, so a row of an earlier case cannot supply dates for a
    // year that should not be listed.
    db().exec("DELETE FROM ac_fin_year");
    db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default)"
              " VALUES ('U01', '2012-2013', '2012-04-01', '2013-03-31', ?, 1)",
              {circDb});
    if (c.from.isValid())
      db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default)"
                " VALUES ('U01', 'older', ?, ?, ?, 0)",
                {c.from, c.to, c.older});
    Config::setValue("database/older_year_schema", c.older);
    const OlderYear y = olderYear(db(), WorkingYear::current());
    EXPECT_EQ(y.accounts, c.accounts) << c.what;
    if (isSafeIdentifier(c.older)) {
      EXPECT_EQ(y.circulation, c.older) << c.what;
      // For a year that is not listed, both dates are expected to be invalid, while its schema
      // name is still returned.
      EXPECT_EQ(y.from, c.from) << c.what;
      EXPECT_EQ(y.to, c.to) << c.what;
    } else {
      // An unusable name is dropped even though a row with valid dates exists for it.
      EXPECT_EQ(y.circulation, "") << c.what;
    }
  }
}

TEST_F(AccountsSchemasTest, OneReadingAcrossSchemasCountsARepeatedRowOnceOrTwice) {
  // The same receipt stands in both years' schemas (carried over), a second only in this year's.
  for (const QString& s : {prevDb, accDb})
    db().exec("INSERT INTO " + qualified(s, "acc_genreceipt") +
                  " (unit_code, comp_code, grec_no, grec_date, grec_amount) VALUES ('U01', 'ZQ', 'G1', '2012-04-02', 500)",
              {});
  db().exec("INSERT INTO " + qualified(accDb, "acc_genreceipt") +
            " (unit_code, comp_code, grec_no, grec_date, grec_amount) VALUES ('U01', 'ZQ', 'G2', '2012-04-03', 300),"
            " ('U02', 'ZQ', 'G3', '2012-04-03', 900)");
  const QStringList schemas = accountsSchemas(db(), kPreviousYear | kCurrentYear, "acc_genreceipt", WorkingYear::current()).schemas;
  ASSERT_EQ(schemas.size(), 2);
  // Each branch brings its own placeholder and value, so the joined query needs the parameters
  // once for every schema. The unit condition keeps out G3 of U02.
  auto branch = [](const QString& s) {
    return SqlPart{"SELECT grec_no, grec_amount FROM " + qualified(s, "acc_genreceipt") + " WHERE unit_code = ?", {"U01"}};
  };
  struct Case {
    UnionRows rows;
    int count;
    QString total;
  } cases[] = {{UnionRows::Distinct, 2, "800.00"}, {UnionRows::All, 3, "1300.00"}};
  for (const Case& c : cases) {
    const SqlPart u = unionAcross(schemas, branch, c.rows);
    const QVariant n = db().scalar("SELECT COUNT(*) FROM (" + u.sql + ") x", u.params);
    const QVariant t = db().scalar("SELECT SUM(grec_amount) FROM (" + u.sql + ") x", u.params);
    EXPECT_EQ(n.toInt(), c.count);
    EXPECT_EQ(t.toString(), c.total);
  }
  // Without schemas there is no query to run, so callers get an empty part and must check for it.
  EXPECT_TRUE(unionAcross({}, branch, UnionRows::All).isEmpty());
}

#include <gtest/gtest.h>

#include "common/core/Names.h"
#include "support/DbTest.h"

using namespace circ;

class NameLookups : public test::DbTest {};

TEST_F(NameLookups, AccountHeadNameByViewAndMissingHead) {
  // Renamed after creation: ac_new_name keeps the name it was created with.
  db().exec("INSERT INTO accountheads (unit_code, ac_code, ac_name, ac_new_name) "
            "VALUES ('U01', 'JE00041', 'POSTAGE RECOVERY', 'POSTAGE')");
  EXPECT_EQ(AccountHeadName("JE00041", false), "POSTAGE RECOVERY");
  EXPECT_EQ(AccountHeadName("JE00041", true), "POSTAGE");
  EXPECT_TRUE(plat().messages.empty());

  EXPECT_EQ(AccountHeadName("JE99999", false), "");
  EXPECT_EQ(AccountHeadName("JE99999", false), "");
  ASSERT_EQ(plat().messages.size(), 2u);  // asked again, told again
  EXPECT_EQ(plat().lastText(), "Error in Account Head Master!!!.   \r\nContact System Administrator.   ");
  EXPECT_EQ(plat().messages.back().icon, Icon::Information);
}

TEST_F(NameLookups, AgentTrialBalanceAmountOfExactlyThePeriod) {
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_debit_amount, "
            "tb_credit_amount, tb_from_date, tb_to_date) VALUES "
            "('U01', 'ZAV', 'AG001', 1500.25, 0, '2012-11-01', '2012-11-30'), "
            "('U01', 'ZAV', 'AG002', 0, -125.50, '2012-11-01', '2012-11-30'), "
            "('U01', 'ZAV', 'AG003', -40.25, 10.10, '2012-11-01', '2012-11-30'), "
            "('U02', 'ZAV', 'AG004', 99.00, 0, '2012-11-01', '2012-11-30')");
  struct Case {
    const char* agent;
    QDate from, to;
    const char* amount;
  } cases[] = {
      {"AG001", QDate(2012, 11, 1), QDate(2012, 11, 30), "1500.25"},
      {"AG002", QDate(2012, 11, 1), QDate(2012, 11, 30), "-125.50"},
      {"AG003", QDate(2012, 11, 1), QDate(2012, 11, 30), "-30.15"},  // the sum of both columns
      {"AG001", QDate(2012, 10, 1), QDate(2012, 10, 31), "0.00"},    // no row for the period
      {"AG001", QDate(2012, 11, 1), QDate(2012, 11, 29), "0.00"},    // the period must match exactly
      {"AG004", QDate(2012, 11, 1), QDate(2012, 11, 30), "0.00"},    // another unit's row
  };
  for (const Case& c : cases)
    EXPECT_EQ(AgentTBAmount(WorkingYear::current(), c.agent, c.from, c.to).toString(), c.amount) << c.agent;
  EXPECT_TRUE(plat().messages.empty());
}

// A setting of the working year by its key: its value, an empty value kept empty, and an empty
// text without a message for a key the year does not hold; another year worked in answers from
// its own settings.
TEST_F(NameLookups, SettingValueOfTheWorkingYear) {
  db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', '6'), ('BLANK', '')");
  const QString other = extraSchema("circulation", "year");
  db().exec("INSERT INTO " + other + ".settings (set_key, set_val) VALUES ('SUNDAYDAILY', '7')");
  struct Case {
    QString year, key, value;
  };
  const std::vector<Case> cases = {
      {circDb, "SUNDAYDAILY", "6"}, {circDb, "BLANK", ""}, {circDb, "NOSUCHKEY", ""}, {other, "SUNDAYDAILY", "7"},
      {other, "BLANK", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.year + " " + c.key).toStdString());
    ctx().FinDb = c.year;
    EXPECT_EQ(SettingValue(WorkingYear::current(), c.key), c.value);
  }
  ctx().FinDb = circDb;
  EXPECT_TRUE(plat().messages.empty());
}

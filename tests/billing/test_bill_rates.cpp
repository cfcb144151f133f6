// A bill run that would bill copies at a rate the installation has not set (the daily product's
// Sunday rate, a product's own rate) is refused before it writes anything, naming the product
// and the first day it would bill so; a rate it does not need does not stop it.
#include <gtest/gtest.h>

#include "billing/BillFixture.h"
#include "billing/core/BillRates.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jul(int d) { return QDate(2024, 7, d); }  // 7, 14, 21 and 28 July 2024 are Sundays

class BillRates : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    agent("A1", "S1", {"ZAV", "WKLY"});
    amend("AM0001", "ZAV", "A1", "S1", QDate(2024, 6, 1), 10);
    amend("AM0002", "WKLY", "A1", "S1", QDate(2024, 6, 1), 3);
  }
  void sundayRate(const QVariant& value) {
    db().exec("DELETE FROM settings WHERE set_key = 'SUNDAYDAILY'");
    if (value.isValid()) db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', ?)", {value});
  }
  // Nothing of the period is written: no line, no journal, no closing, no number taken.
  void expectNothingWritten() {
    for (const char* table : {"zav_billdetails", "wkly_billdetails", "circ_journalentry", "circ_finalize"})
      EXPECT_EQ(stored(QString("SELECT COUNT(*) FROM ") + table), QStringList{"0"}) << table;
    EXPECT_EQ(series("BL_U01"), "BL00001");
  }
};

}  // namespace

TEST_F(BillRates, AMissingRateForCopiesToBillRefusesTheRunNamingProductAndDay) {
  const QString sundayRefusal = "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of " +
                                QStringLiteral("07-Jul-2024") + " cannot be billed.   \r\nNothing was billed.   ";
  struct Case {
    const char* name;
    QVariant sunday;    // invalid: no setting row
    QString weeklyRate;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"no Sunday setting", QVariant(), "4", sundayRefusal},
      {"an empty one", "", "4", sundayRefusal},
      {"one that is no number", "six", "4", sundayRefusal},
      {"a Sunday rate of nothing", "0", "4", sundayRefusal},
      {"a product's rate of nothing", "6", "0",
       "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sundayRate(c.sunday);
    db().exec("UPDATE productmaster SET product_rate = ? WHERE product_code = 'WKLY'", {c.weeklyRate});
    EXPECT_EQ(runBill(request(jul(1), jul(31))), c.refusal);
    expectNothingWritten();
  }
  // Set, the run goes and bills the Sundays at the setting.
  sundayRate("6");
  db().exec("UPDATE productmaster SET product_rate = 4 WHERE product_code = 'WKLY'");
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_debit_amount) FROM zav_billdetails WHERE bill_pdt_code = 'SUN'"),
            (QStringList{"4", "180.000"}));
}

TEST_F(BillRates, TheFirstDayNamedIsOneTheRunWouldBill) {
  sundayRate(QVariant());
  // The first Sunday is a print holiday of the daily: the run bills no line for it.
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U01', 'ZAV', '2024-07-07', 0)");
  spans();
  const std::optional<MissingRate> m = missingBillRate(db(), request(jul(1), jul(31)), BillRules::daily());
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->product, "ZAV");
  EXPECT_EQ(m->day, jul(14));
  EXPECT_TRUE(m->sundayRate);
  // An agent whose copies stop before the next Sunday is billed without the setting.
  amend("AM0003", "ZAV", "A1", "S1", jul(8), 0);
  spans();
  EXPECT_FALSE(missingBillRate(db(), request(jul(1), jul(31)), BillRules::daily()).has_value());
}

TEST_F(BillRates, ARateTheRunDoesNotUseNeedsNoValue) {
  sundayRate(QVariant());
  // A week without a Sunday.
  EXPECT_EQ(runBill(request(jul(1), jul(6))), "");
  // A run that bills no Sunday (the evening paper's rules) and a product left unticked.
  db().exec("UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'");
  EXPECT_FALSE(missingBillRate(db(), request(jul(8), jul(31), {"ZAV"}), BillRules::evening()).has_value());
  // An agent who is no stall agency is not billed: its copies need no rate.
  db().exec("UPDATE circ_agmaster SET agent_stall = 0");
  spans();
  EXPECT_FALSE(missingBillRate(db(), request(jul(8), jul(31)), BillRules::daily()).has_value());
}

TEST_F(BillRates, ARateClearedByAnotherWorkstationAfterTheCheckRefusesTheRunWithNothingBilled) {
  struct Case {
    const char* name;
    const char* clear;  // what the other workstation stores between the check and the run
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"the Sunday rate", "UPDATE settings SET set_val = '0' WHERE set_key = 'SUNDAYDAILY'",
       "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of 07-Jul-2024 cannot be billed.   "
       "\r\nNothing was billed.   "},
      {"a product's own rate", "UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'",
       "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sundayRate("6");
    db().exec("UPDATE productmaster SET product_rate = 4 WHERE product_code = 'WKLY'");
    spans();
    BillRun run(db(), request(jul(1), jul(31)), BillRules::daily());
    ASSERT_FALSE(run.check());
    {
      Db other("rate_clearer");
      connectTo(other, circDb);
      other.exec(c.clear);
    }
    run.finalizeSources();
    try {
      run.run({}, nullptr);
      ADD_FAILURE() << "the run billed copies at a rate that is not set";
    } catch (const BillRunError& e) {
      EXPECT_EQ(e.text(), c.refusal);
    }
    for (const char* table : {"zav_billdetails", "wkly_billdetails", "circ_journalentry"})
      EXPECT_EQ(stored(QString("SELECT COUNT(*) FROM ") + table), QStringList{"0"}) << table;
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = ?", {BillRules::daily().closingType}),
              QStringList{"0"});
    EXPECT_EQ(series("BL_U01"), "BL00001");
  }
  // Set again, the period is billed.
  sundayRate("6");
  db().exec("UPDATE productmaster SET product_rate = 4 WHERE product_code = 'WKLY'");
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_ratepercopy <= 0) FROM wkly_billdetails WHERE bill_ac_code = 'BILL'"),
            (QStringList{"31", "0"}));
}

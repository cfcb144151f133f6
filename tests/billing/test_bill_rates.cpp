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
    unusedSeries = stored("SELECT GROUP_CONCAT(no_value ORDER BY no_id) FROM numbersetup");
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
  // The run checked, then `changes` stored by another workstation before the run reads: the
  // run's refusal, empty when it billed.
  QString runAfterTheCheck(BillRequest r, const BillRules& rules, const QStringList& changes) {
    spans();
    BillRun run(db(), std::move(r), rules);
    if (const BillRefusal no = run.check()) return "refused by the check: " + no.text;
    {
      Db other("rate_clearer");
      connectTo(other, circDb);
      for (const QString& c : changes) other.exec(c);
    }
    run.finalizeSources();
    try {
      run.run({}, nullptr);
    } catch (const BillRunError& e) {
      return e.text();
    }
    return {};
  }
  // A refused run leaves the period unbilled: no line, no journal, no bill closing, no number
  // taken (the entries it closed before it read stay closed).
  void expectNothingBilled(const QString& linesTable = "zav_billdetails") {
    for (const QString& table : {linesTable, QString("wkly_billdetails"), QString("circ_journalentry")})
      EXPECT_EQ(stored("SELECT COUNT(*) FROM " + table), QStringList{"0"}) << table.toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type IN ('BILL', 'PI')"), QStringList{"0"});
    EXPECT_EQ(stored("SELECT GROUP_CONCAT(no_value ORDER BY no_id) FROM numbersetup"), unusedSeries);
  }
  void rates(const char* sunday, const char* weekly) {
    sundayRate(sunday);
    db().exec("UPDATE productmaster SET product_rate = ? WHERE product_code = 'WKLY'", {weekly});
  }
  const QString clearSunday = "UPDATE settings SET set_val = '' WHERE set_key = 'SUNDAYDAILY'";
  const QString clearWeekly = "UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'";
  QStringList unusedSeries;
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

// Copies stored under the agent's code in another case or with a trailing blank are the agent's
// for the check as for the run: their rate not set refuses the run before it writes anything.
TEST_F(BillRates, CopiesStoredUnderTheAgentsCodeOtherwiseNeedTheirRate) {
  sundayRate("6");
  db().exec("UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'");
  db().exec("UPDATE amendment SET amendment_agent_code = 'a1 ' WHERE amendment_product_code = 'WKLY'");
  spans();
  const std::optional<MissingRate> m = missingBillRate(db(), request(jul(1), jul(31)), BillRules::daily());
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->product, "WKLY");
  EXPECT_EQ(m->day, jul(1));
  EXPECT_EQ(runBill(request(jul(1), jul(31))),
            "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   ");
  expectNothingWritten();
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

// The run refused for a rate cleared after the check says what the check would say then: the
// first ticked product with copies at a rate not set and the earliest such day of all its
// agents, not the first agent's in the run's order.
TEST_F(BillRates, ARunRefusedForARateClearedAfterTheCheckNamesWhatTheCheckNames) {
  // A0, billed first, takes the weekly from 15 July only; A1 from June.
  agent("A0", "S0", {"WKLY"});
  amend("AM0003", "WKLY", "A0", "S0", jul(15), 2);
  struct Case {
    const char* name;
    QStringList cleared;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"the weekly's rate", {clearWeekly},
       "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   "},
      {"both rates: the daily, ticked first", {clearWeekly, clearSunday},
       "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of 07-Jul-2024 cannot be billed.   "
       "\r\nNothing was billed.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rates("6", "4");
    EXPECT_EQ(runAfterTheCheck(request(jul(1), jul(31)), BillRules::daily(), c.cleared), c.refusal);
    const std::optional<MissingRate> now = missingBillRate(db(), request(jul(1), jul(31)), BillRules::daily());
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(missingRateText(*now), c.refusal);
    expectNothingBilled();
  }
  rates("6", "4");
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT bill_agent_code, COUNT(*) FROM wkly_billdetails WHERE bill_ac_code = 'BILL'"
                   " GROUP BY bill_agent_code ORDER BY 1"),
            (QStringList{"A0", "17", "A1", "31"}));
}

// A unit's run computes and writes its bills a stretch of agents at a time: copies at a rate not
// set met in a later stretch take back the stretches already written, and the numbers taken.
TEST_F(BillRates, ARateNotSetMetInALaterStretchOfTheRunTakesBackWhatWasWritten) {
  // 300 daily agents before A1 in the run's order; A1's weekly copies come last.
  for (int i = 1; i <= 300; ++i) {
    const QString code = QString("A0%1").arg(i, 3, 10, QChar('0')), serial = "T" + code;
    agent(code, serial, {"ZAV"});
    amend("AX" + code, "ZAV", code, serial, QDate(2024, 6, 1), 2);
  }
  EXPECT_EQ(runAfterTheCheck(request(jul(1), jul(31)), BillRules::daily(), {clearWeekly}),
            "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   ");
  expectNothingBilled();
  rates("6", "4");
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT COUNT(DISTINCT bill_agent_code), SUM(bill_ratepercopy <= 0) FROM zav_billdetails"
                   " WHERE bill_ac_code = 'BILL'"),
            (QStringList{"301", "0"}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_billdetails WHERE bill_ac_code = 'BILL'"), QStringList{"31"});
}

// One agent billed again: the run deletes its bills of the period before it writes the new ones.
// Refused for a rate cleared after the check, the agent keeps the bills it had, numbers and all.
TEST_F(BillRates, OneAgentBilledAgainKeepsItsBillsWhenARateIsClearedAfterTheCheck) {
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  const QString billed = "SELECT GROUP_CONCAT(CONCAT_WS(' ', bill_no, bill_sub_no, bill_date, bill_ac_code, bill_copies,"
                         " bill_ratepercopy, bill_debit_amount, bill_credit_amount) ORDER BY bill_slno, bill_date)"
                         " FROM %1 WHERE bill_agent_code = 'A1'";
  const QString journals = "SELECT GROUP_CONCAT(CONCAT_WS(' ', je_code, je_journal_code, je_credit_amt, je_sub_billno)"
                           " ORDER BY je_code) FROM circ_journalentry";
  const QStringList daily = stored(billed.arg("zav_billdetails")), weekly = stored(billed.arg("wkly_billdetails")),
                    journalRows = stored(journals),
                    numbers = stored("SELECT GROUP_CONCAT(no_value ORDER BY no_id) FROM numbersetup");
  ASSERT_NE(daily, QStringList{""});
  BillRequest one = request(jul(1), jul(31));
  one.agentCode = "A1";
  one.agentSerial = "S1";
  for (const QString& cleared : {clearWeekly, clearSunday}) {
    SCOPED_TRACE(cleared.toStdString());
    rates("6", "4");
    EXPECT_TRUE(runAfterTheCheck(one, BillRules::daily(), {cleared}).endsWith("cannot be billed.   \r\nNothing was billed.   "));
    EXPECT_EQ(stored(billed.arg("zav_billdetails")), daily);
    EXPECT_EQ(stored(billed.arg("wkly_billdetails")), weekly);
    EXPECT_EQ(stored(journals), journalRows);
    EXPECT_EQ(stored("SELECT GROUP_CONCAT(no_value ORDER BY no_id) FROM numbersetup"), numbers);
  }
  rates("6", "4");
  EXPECT_EQ(runBill(one), "");
  EXPECT_EQ(stored(billed.arg("zav_billdetails")), daily);
  EXPECT_EQ(stored(billed.arg("wkly_billdetails")), weekly);
}

// The evening paper's and the proforma's runs refuse a rate they use cleared after the check, and
// bill without one they do not use (Sundays: the evening paper bills none, the proforma its
// products at their own rates).
TEST_F(BillRates, TheEveningAndProformaRunsRefuseARateClearedAfterTheCheckThatTheyUse) {
  db().exec("UPDATE productmaster SET product_proforma = 1 WHERE product_code = 'WKLY'");
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('PI_U01', 'PI00001')");
  unusedSeries = stored("SELECT GROUP_CONCAT(no_value ORDER BY no_id) FROM numbersetup");
  struct Case {
    const char* name;
    BillRules rules;
    QStringList products;
    QString cleared;
    QString refusal;   // empty: billed
    QString linesTable;
  };
  const std::vector<Case> cases = {
      {"evening: the weekly's rate", BillRules::evening(), {"ZAV", "WKLY"}, clearWeekly,
       "The Rate of Weekly is not set: its copies of 01-Jul-2024 cannot be billed.   \r\nNothing was billed.   ",
       "zav_billdetails"},
      {"proforma: the weekly's rate", BillRules::proforma(), {"WKLY"}, clearWeekly,
       "The Rate of Weekly is not set: its copies of 31-Jul-2024 cannot be billed.   \r\nNothing was billed.   ",
       "wkly_proforma"},
      {"evening: the Sunday rate", BillRules::evening(), {"ZAV", "WKLY"}, clearSunday, "", "zav_billdetails"},
      {"proforma: the Sunday rate", BillRules::proforma(), {"WKLY"}, clearSunday, "", "wkly_proforma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rates("6", "4");
    BillRequest r = request(jul(1), jul(31), c.products);
    r.workingProduct = c.products.back();
    EXPECT_EQ(runAfterTheCheck(r, c.rules, {c.cleared}), c.refusal);
    if (!c.refusal.isEmpty()) {
      expectNothingBilled(c.linesTable);
      continue;
    }
    EXPECT_EQ(stored("SELECT COUNT(*) > 0, SUM(bill_ratepercopy <= 0) FROM " + c.linesTable +
                     " WHERE bill_ac_code = 'BILL'"),
              (QStringList{"1", "0"}));
  }
}

// What the check takes as a rate set the run bills at, whatever the setting's text looks like;
// what it takes as not set it refuses.
TEST_F(BillRates, TheRunTakesTheSundayRateAsTheCheckDoes) {
  struct Case {
    const char* text;
    bool set;
    const char* sundayLineRate;  // A1's net rate (25% commission) on the Sunday lines
  };
  const Case cases[] = {{" 6 ", true, "4.500"}, {"+6", true, "4.500"},   {"6.0004", true, "4.500"},
                        {"0.0005", true, "0.001"}, {"0.0004", false, ""}, {"-6", false, ""},
                        {"6 rupees", false, ""}, {"  ", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const char* t : {"zav_billdetails", "wkly_billdetails", "circ_journalentry", "circ_finalize"})
      db().exec(QString("DELETE FROM ") + t);
    rates(c.text, "4");
    const QString said = runAfterTheCheck(request(jul(1), jul(31)), BillRules::daily(), {});
    if (!c.set) {
      EXPECT_TRUE(said.startsWith("refused by the check: The Sunday Rate")) << said.toStdString();
      continue;
    }
    EXPECT_EQ(said, "");
    EXPECT_EQ(stored("SELECT COUNT(*), MIN(bill_ratepercopy), MAX(bill_ratepercopy) FROM zav_billdetails"
                     " WHERE bill_pdt_code = 'SUN'"),
              (QStringList{"4", c.sundayLineRate, c.sundayLineRate}));
  }
}

// Returns credited at a return amount the installation has not set would be credited nothing:
// the run is refused before it writes anything, naming the products. Amounts a period's returns
// do not use need no value; an amount cleared after the check refuses the run as well.
TEST_F(BillRates, ReturnsAtAnAmountNotSetRefuseTheRunNamingTheirProducts) {
  auto ret = [&](const QString& code, const QString& product, int copies, int saleCopies, int margin) {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_code, return_product_code,"
              " return_copies, return_sale_copy, return_margin) VALUES ('U01', ?, ?, 'A1', ?, ?, ?, ?)",
              {code, jul(10), product, copies, saleCopies, margin});
  };
  auto amounts = [&](const QString& product, const char* ret, const char* sal) {
    db().exec("UPDATE productmaster SET product_ret_amt = ?, product_sal_ret_amt = ? WHERE product_code = ?",
              {ret, sal, product});
  };
  ret("RT1", "ZAV", 3, 10, 0);  // within the sale: at the return amount alone
  ret("RT2", "WKLY", 2, 3, 3);  // the margin covers the sale: at the sale-return amount alone
  struct Case {
    const char* name;
    const char *zavRet, *zavSal, *wklyRet, *wklySal;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"both products' amounts not set", "0", "0", "0", "0",
       "The Return Amounts of Daily, Weekly are not set: their returned copies cannot be credited.   \r\n"
       "Nothing was billed.   "},
      {"the daily's return amount not set", "0", "2", "1", "1",
       "The Return Amount of Daily is not set: its returned copies cannot be credited.   \r\nNothing was billed.   "},
      {"the weekly's sale-return amount not set", "3", "0", "1", "0",
       "The Return Amount of Weekly is not set: its returned copies cannot be credited.   \r\nNothing was billed.   "},
  };
  for (const Case& c : cases) {
    amounts("ZAV", c.zavRet, c.zavSal);
    amounts("WKLY", c.wklyRet, c.wklySal);
    EXPECT_EQ(runBill(request(jul(1), jul(31))), c.refusal) << c.name;
    expectNothingWritten();
  }
  // Only the amounts the returns go at: the daily's sale-return and the weekly's return amount
  // stay unset, and the run credits 3 × 3 and 2 × 1.
  amounts("ZAV", "3", "0");
  amounts("WKLY", "0", "1");
  EXPECT_EQ(runBill(request(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT product_code, bill_credit_amount FROM (SELECT * FROM zav_billdetails UNION ALL"
                   " SELECT * FROM wkly_billdetails) b WHERE bill_ac_code = 'RTN' ORDER BY 1"),
            (QStringList{"WKLY", "2.000", "ZAV", "9.000"}));
}

TEST_F(BillRates, AReturnAmountClearedAfterTheCheckRefusesTheRunWithNothingBilled) {
  db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_code, return_product_code,"
            " return_copies, return_sale_copy, return_margin) VALUES ('U01', 'RT1', ?, 'A1', 'ZAV', 3, 10, 0)",
            {jul(10)});
  EXPECT_EQ(runAfterTheCheck(request(jul(1), jul(31)), BillRules::daily(),
                             {"UPDATE productmaster SET product_ret_amt = 0 WHERE product_code = 'ZAV'"}),
            "The Return Amount of Daily is not set: its returned copies cannot be credited.   \r\nNothing was billed.   ");
  expectNothingBilled();
}

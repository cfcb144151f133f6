#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "accounts/core/AgentBalance.h"

using namespace circ;

namespace {

const QDate kReceiptDay(2012, 12, 11);

class AgentBalanceTest : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // A1's last period ends 30 November for the daily and the evening paper.
    outstanding("A1", "ZAV", {2012, 11, 1}, {2012, 11, 30}, "1200", "1000", "100", "50", "200", "1000");
    outstanding("A1", "ZAV", {2012, 10, 1}, {2012, 10, 31}, "400", "300");
    outstanding("A1", "BRV", {2012, 11, 1}, {2012, 11, 30}, "500", "400");
    // The weekly's last period ended earlier: not part of the latest period's join.
    outstanding("A1", "WKLY", {2012, 11, 19}, {2012, 11, 25}, "75", "75");
    // The same code in another unit, with a later period, counts nowhere.
    outstanding("A1", "ZAV", {2012, 12, 1}, {2012, 12, 31}, "9999", "9999", "0", "0", "0", "9999", "U02");
    journal("J1", "ZAV", {2012, 11, 15}, "30", "0");           // in the period: the journal term
    journal("J2", "ZAV", {2012, 12, 3}, "20", "0");            // after the period
    journal("J3", "ZAV", {2012, 12, 4}, "0", "500", 1);        // a security journal: not a sales one
    storedReceipt("ZL1", "ZAV", {2012, 12, 5}, "100");         // after the period
    storedReceipt("ZL2", "ZAV", {2012, 12, 6}, "999", 0, 1);   // cancelled
    storedReceipt("ZL3", "ZAV", {2012, 12, 6}, "200", 1);      // security
    storedReceipt("WL1", "WKLY", {2012, 11, 20}, "40");
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_no, pdc_agent_code, pdc_product_code, pdc_date, pdc_total,"
              " pdc_transfer_flag) VALUES ('U01', 'P1', 'A1', 'ZAV', '2012-12-20', 50, 0),"
              " ('U01', 'P2', 'A1', 'ZAV', '2013-01-05', 70, 0), ('U01', 'P3', 'A1', 'ZAV', '2012-12-21', 80, 1)");
    // Security figures of December: a receipt and a debit journal; the same month a year before
    // is another month.
    journal("J4", "ZAV", {2012, 12, 7}, "50", "0", 1);
    storedReceipt("ZL4", "ZAV", {2011, 12, 7}, "300", 1);
  }
  static QStringList shown(const AgentBalances& b) {
    QStringList out;
    for (const BalanceRow& r : b.rows)
      out << QStringList{r.receiptNo, r.productName, r.productCode, r.outstanding.toString(),
                         r.target ? r.target->toString() : QString()}
                 .join('|');
    return out;
  }
};

}  // namespace

TEST_F(AgentBalanceTest, OutstandingTargetsAndCorrections) {
  struct Case {
    const char* name;
    QString agent;
    int cycle;
    QStringList rows;
    QString ledger;
  };
  const std::vector<Case> cases = {
      // Daily: due min(1000-100+50, 1200) = 950; arrear 300 (October) + 30 (journal) - 200 paid = 130;
      // then -100 receipt, -50 cheque, +20 journal.
      {"the daily and the evening paper", "A1", 1,
       {"ZL000001|Daily|ZAV|1070.00|950.00", "BL000001|Brivo|BRV|500.00|400.00"}, "1570.00"},
      // No daily row in the weekly cycle: the cut-off stays before every period, so every sales
      // receipt of the weekly counts.
      {"a product whose period ended earlier", "A1", 0, {"WL000001|Weekly|WKLY|-40.00|-40.00"}, "-40.00"},
      {"an agent without periods", "A2", 1, {"ZL000001|Daily|ZAV|0.00|0.00", "BL000001|Brivo|BRV|0.00|0.00"}, "0.00"},
      {"an unknown agent: the working product alone", "ZZ", 1, {"ZL000001|Daily|ZAV|0.00|"}, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AgentBalances b = AgentBalance(db(), WorkingYear::current()).sales(c.agent, kReceiptDay, c.cycle);
    EXPECT_EQ(shown(b), c.rows);
    EXPECT_EQ(b.ledgerBalance.toString(), c.ledger);
  }
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(AgentBalanceTest, AMissingSeriesLeavesItsCodeEmptyAndSaysSo) {
  db().exec("DELETE FROM numbersetup WHERE no_id = 'BRV_CIR_U01'");
  const AgentBalances b = AgentBalance(db(), WorkingYear::current()).sales("A1", kReceiptDay, 1);
  EXPECT_EQ(shown(b), (QStringList{"ZL000001|Daily|ZAV|1070.00|950.00", "|Brivo|BRV|500.00|400.00"}));
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().lastText(), "Error in Number Setup!!!.   \r\nContact System Administrator.   ");
}

TEST_F(AgentBalanceTest, SecurityBalanceOfTheReceiptMonth) {
  struct Case {
    const char* name;
    QString agent;
    QDate day;
    QString row;
  };
  const std::vector<Case> cases = {
      // 1000 + 200 (receipt) + 500 (credit journal) - 50 (debit journal).
      {"balance, the month's security receipts and journals", "A1", kReceiptDay, "ZL000001|Daily|ZAV|1650.00|"},
      {"another month: the balance alone", "A1", QDate(2012, 11, 20), "ZL000001|Daily|ZAV|1000.00|"},
      {"no period: the working product from zero", "ZZ", kReceiptDay, "ZL000001|Daily|ZAV|0.00|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AgentBalances b = AgentBalance(db(), WorkingYear::current()).security(c.agent, c.day);
    EXPECT_EQ(shown(b), QStringList{c.row});
  }
}

TEST_F(AgentBalanceTest, ChequeRulesTakeTheMonthAfterTheLastBill) {
  struct Case {
    const char* name;
    QString lastBill;  // empty: no bill closed (the month of tomorrow)
    QStringList sales;
    QString ledger;  // the listed outstanding of the last period, whatever corrects the rows
    QStringList security;
  };
  const std::vector<Case> cases = {
      // December: the receipt, the held cheque and the journal of December, as above.
      {"no bill closed", "", {"ZL000001|Daily|ZAV|1070.00|950.00", "BL000001|Brivo|BRV|500.00|400.00"}, "1700.00",
       {"B|Daily|ZAV|1650.00|", "B|Brivo|BRV|0.00|", "B|Weekly|WKLY|0.00|"}},
      // November: only the journal of 15 November corrects; no security figures that month.
      {"October billed", "2012-10-31", {"ZL000001|Daily|ZAV|1230.00|1110.00", "BL000001|Brivo|BRV|500.00|400.00"},
       "1700.00", {"B|Daily|ZAV|1000.00|", "B|Brivo|BRV|0.00|", "B|Weekly|WKLY|0.00|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_finalize");
    if (!c.lastBill.isEmpty())
      db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', 'BILL', ?)",
                {c.lastBill});
    const AgentBalance rules(db(), WorkingYear::current(), AgentBalance::Rules::Cheque);
    const AgentBalances sales = rules.sales("A1", kReceiptDay, 1);
    EXPECT_EQ(shown(sales), c.sales);
    EXPECT_EQ(sales.ledgerBalance.toString(), c.ledger);
    EXPECT_EQ(shown(rules.security("A1", kReceiptDay)), c.security);
  }
}

TEST_F(AgentBalanceTest, ChequeRefillTakesTheVoucherMonthOfTheUnit) {
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_PD_U01', 'ZP000007')");
  // A period of the same month a year before, in the unit, counts nowhere.
  outstanding("A1", "MAG", {2011, 11, 1}, {2011, 11, 30}, "800", "800", "0", "0", "0", "800");
  struct Case {
    const char* name;
    QString agent;
    bool security;
    QStringList rows;
  };
  const std::vector<Case> cases = {
      {"security: December's security receipt and journals", "A1", true,
       {"B|Daily|ZAV|1650.00|", "B|Brivo|BRV|0.00|", "B|Weekly|WKLY|0.00|"}},
      {"sales: December's receipt lowers, its debit journal raises", "A1", false,
       {"B|Daily|ZAV|1120.00|", "B|Brivo|BRV|500.00|", "B|Weekly|WKLY|75.00|"}},
      {"no period began in November", "A2", false, {"ZP000007|DAILY|ZAV|0.00|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AgentBalance rules(db(), WorkingYear::current(), AgentBalance::Rules::Cheque);
    EXPECT_EQ(shown(rules.voucherMonth(c.agent, kReceiptDay, c.security)), c.rows);
  }
}

TEST_F(AgentBalanceTest, ChequeTargetsAreTheDueOfTheLastPeriodPlusArrears) {
  // Agent A2 alone, with a product ranked before the daily.
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority,"
            " product_active, product_isvisible) VALUES ('PRE', 'Early', 1, 0, 0, 0)");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S2', 'A2', 'PRE')");
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('PRE_CIR_U01', 'PL000001')");
  struct Case {
    const char* name;
    QString total, bill, otherCredit, debit;
    QString zavTarget;
  };
  const std::vector<Case> cases = {
      {"bill and debits less other credits, below the outstanding", "1000", "600", "20", "50", "630.00"},
      {"capped at the outstanding", "400", "600", "20", "50", "400.00"},
      {"nothing due on a credit balance", "-50", "600", "20", "50", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_outstanding WHERE os_agent_code = 'A2'");
    outstanding("A2", "ZAV", {2012, 11, 1}, {2012, 11, 30}, c.total, c.bill, c.otherCredit, c.debit);
    const AgentBalances b =
        AgentBalance(db(), WorkingYear::current(), AgentBalance::Rules::Cheque).sales("A2", kReceiptDay, 1);
    ASSERT_GE(b.rows.size(), 2);
    EXPECT_EQ(b.rows[1].productCode, "ZAV");
    EXPECT_EQ(b.rows[1].target->toString(), c.zavTarget);
  }
  // A journal in the period raises the arrears of the daily, not of the product listed before it,
  // which has no period end yet.
  db().exec("DELETE FROM circ_outstanding WHERE os_agent_code = 'A2'");
  for (const QString& p : {QString("PRE"), QString("ZAV")}) {
    outstanding("A2", p, {2012, 11, 1}, {2012, 11, 30}, "100", "100");
    journal("JA" + p, p, {2012, 11, 15}, "30", "0", 0, "JE00001", "A2");
  }
  const AgentBalances b =
      AgentBalance(db(), WorkingYear::current(), AgentBalance::Rules::Cheque).sales("A2", kReceiptDay, 1);
  EXPECT_EQ(shown(b), (QStringList{"PL000001|Early|PRE|100.00|100.00", "ZL000001|Daily|ZAV|100.00|130.00",
                                   "BL000001|Brivo|BRV|0.00|0.00"}));
}

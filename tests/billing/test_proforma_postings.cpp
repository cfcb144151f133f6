// The proforma outstanding of a period and the trial balance that opens the next one.
#include <gtest/gtest.h>

#include "billing/ProformaFixture.h"
#include "billing/core/ProformaPostings.h"

using namespace circ;
using namespace circ::test;

namespace {

class ProformaPostingsTest : public ProformaTest {
 protected:
  // A line of the period written as the run writes it.
  void line(const QString& agent, const QString& kind, const QString& debit, const QString& credit, int copies = 0,
            const QString& recNo = {}, const QDate& date = day(3)) {
    db().exec("INSERT INTO wkly_proforma (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_copies, bill_debit_amount, bill_credit_amount, bill_rec_no) VALUES ('U01', 'WKLY', ?, ?, ?, ?, ?, ?, ?)",
              {date, agent, kind, copies, debit, credit, recNo.isNull() ? QString("") : recNo});
  }
  PostingOutcome outstanding(BillRequest r) { return ProformaPostings(db(), std::move(r)).GenerateProformaOutstanding(); }
  PostingOutcome trialBalance(BillRequest r) { return ProformaPostings(db(), std::move(r)).GenerateProformaTrialBalance(); }
  QStringList row(const QString& agent, const QString& columns) {
    return stored("SELECT " + columns + " FROM circ_proforma_outstanding WHERE os_agent_code = ? AND os_from_date = ?",
                  {agent, day(1)});
  }
};

}  // namespace

TEST_F(ProformaPostingsTest, OutstandingFiguresFromTheLinesAndThePreviousRow) {
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  agent("A3", "S3", {"WKLY"});
  // The previous week's row of A1: sale 700, short 40.
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_sale_amt, os_short_amt,"
            " os_sale_copy, os_from_date, os_to_date) VALUES ('U01', 'WKLY', 'A1', 700, 40, 140, '2024-06-24', '2024-06-30')");
  line("A1", "OPBAL", "0", "0");
  line("A1", "BILL", "650", "0", 130);
  line("A1", "RCPT", "0", "500");
  line("A1", "RTN", "0", "60", 12);
  // A2: journals. JE00027 is part of the bill, JE00011 neither a journal debit nor the bill.
  line("A2", "OPBAL", "300", "0");
  line("A2", "JOUR", "100", "0", 0, "JE00027");
  line("A2", "JOUR", "50", "0", 0, "JE00011");
  line("A2", "JOUR", "20", "0", 0, "JE00077");
  line("A2", "JOUR", "0", "15", 0, "JE00077");
  line("A2", "TTS", "999", "0", 0, "JE00005");
  line("A2", "TFS", "0", "999", 0, "JE00004");
  line("A2", "SRCPT", "0", "999");
  // A3 has nothing at all.
  const char* columns =
      "os_op_bal, os_prev_bill, os_prev_short_amt, os_prev_sale_copies, os_curr_bill, os_receipt, os_ret_copy,"
      " os_ret_amt, os_sale_copy, os_sale_amt, os_short_amt, os_total_os, os_closing_bal, os_debit, os_credit,"
      " os_collectable, os_target, os_agent_status";
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_FALSE(outstanding(proforma(day(1), day(7))).refusal);
    EXPECT_EQ(row("A1", columns), (QStringList{"0.000", "700.000", "40.000", "140", "650.000", "500.000", "12", "60.000",
                                               "130", "650.000", "140.000", "90.000", "90.000", "0.000", "0.000",
                                               "690.000", "590.000", "0"}));
    EXPECT_EQ(row("A2", columns), (QStringList{"300.000", "0.000", "0.000", "0", "100.000", "0.000", "0", "0.000", "0",
                                               "0.000", "5.000", "455.000", "285.000", "20.000", "15.000", "100.000",
                                               "405.000", "0"}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding WHERE os_agent_code = 'A3'"), QStringList{"0"});
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding WHERE os_from_date = ?", {day(1)}), QStringList{"2"});
}

TEST_F(ProformaPostingsTest, LatestPreviousRowCarriedAndADisabledAccountKept) {
  agent("A1", "S1", {"WKLY"}, "25", "agent_disabled = 1");
  // Two rows fall in the previous window (no proforma trial balance yet): the later one counts.
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_collectable,"
            " os_short_amt, os_from_date, os_to_date) VALUES"
            " ('U01', 'WKLY', 'A1', 11, 1, '2024-06-17', '2024-06-23'), ('U01', 'WKLY', 'A1', 22, 2, '2024-06-24', '2024-06-30')");
  ASSERT_FALSE(outstanding(proforma(day(1), day(7))).refusal);
  EXPECT_EQ(row("A1", "os_prev_collectable, os_prev_short_amt, os_collectable, os_agent_status"),
            (QStringList{"22.000", "2.000", "2.000", "1"}));
}

TEST_F(ProformaPostingsTest, OutstandingRefusals) {
  agent("A1", "S1", {"WKLY"});
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date)"
            " VALUES ('U01', 'WKLY', 'ZZ', '2024-07-01', '2024-07-07')");
  BillRequest none = proforma(day(1), day(7), {});
  EXPECT_EQ(outstanding(none).refusal.text, kSelectProductsMessage);
  BillRequest noPeriod = proforma(day(1), day(7));
  noPeriod.periodText.clear();
  const PostingOutcome o = outstanding(noPeriod);
  EXPECT_EQ(o.refusal.text, kSelectPeriodMessage);
  EXPECT_TRUE(o.focusPeriod);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding"), QStringList{"1"});
  // An agent without an account: its rows of the period go, then nobody is found.
  BillRequest other = proforma(day(1), day(7));
  other.agentCode = "ZZ";
  EXPECT_EQ(outstanding(other).refusal.text, kNoRecordsMessage);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding"), QStringList{"0"});
}

TEST_F(ProformaPostingsTest, TrialBalanceSignRuleAndTheNextWeeksOpening) {
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  agent("A3", "S3", {"WKLY"});
  line("A1", "OPBAL", "0", "80.25");
  line("A2", "BILL", "1200", "0", 240);
  line("A3", "RCPT", "0", "0");
  ASSERT_FALSE(outstanding(proforma(day(1), day(7))).refusal);
  for (int pass = 0; pass < 2; ++pass) ASSERT_FALSE(trialBalance(proforma(day(1), day(7))).refusal);
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_agent_serialno, tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date"
                   " FROM circ_proforma_trialbalance ORDER BY tb_agent_code"),
            (QStringList{"A1", "S1", "-80.25", "0.00", "2024-07-01", "2024-07-07", "A2", "S2", "0.00", "-1200.00",
                         "2024-07-01", "2024-07-07"}));
  // The next week opens with them; a week after a gap finds no previous period ending the day before.
  ASSERT_EQ(runProforma(proforma(day(8), day(14))), "");
  EXPECT_EQ(stored("SELECT bill_agent_code, bill_debit_amount, bill_credit_amount FROM wkly_proforma"
                   " WHERE bill_ac_code = 'OPBAL' AND bill_date = ? ORDER BY bill_agent_code",
                   {day(8)}),
            (QStringList{"A1", "0.000", "80.250", "A2", "1200.000", "0.000", "A3", "0.000", "0.000"}));
  ASSERT_EQ(runProforma(proforma(day(16), day(22))), "");
  EXPECT_EQ(stored("SELECT SUM(bill_debit_amount + bill_credit_amount) FROM wkly_proforma"
                   " WHERE bill_ac_code = 'OPBAL' AND bill_date = ?",
                   {day(16)}),
            QStringList{"0.000"});
}

TEST_F(ProformaPostingsTest, TrialBalanceOfOnePickedAgentLeavesTheOthers) {
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  line("A1", "BILL", "10", "0", 2);
  line("A2", "BILL", "20", "0", 4);
  ASSERT_FALSE(outstanding(proforma(day(1), day(7))).refusal);
  ASSERT_FALSE(trialBalance(proforma(day(1), day(7))).refusal);
  db().exec("UPDATE circ_proforma_outstanding SET os_closing_bal = 99");
  BillRequest typed = proforma(day(1), day(7));
  typed.agentCode = "A1";  // typed: every agent
  BillRequest picked = typed;
  picked.agentSerial = "S1";
  ASSERT_FALSE(trialBalance(picked).refusal);
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_credit_amount FROM circ_proforma_trialbalance ORDER BY tb_agent_code"),
            (QStringList{"A1", "-99.00", "A2", "-20.00"}));
  ASSERT_FALSE(trialBalance(typed).refusal);
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_credit_amount FROM circ_proforma_trialbalance ORDER BY tb_agent_code"),
            (QStringList{"A1", "-99.00", "A2", "-99.00"}));
}

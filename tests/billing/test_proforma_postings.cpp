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

// Each account's figures are summed straight from its lines: they agree with the plain reading
// that first groups the lines by account, kind and journal code, over a week across a month's
// end, with kinds, journal codes and agent codes written in another case or with trailing
// blanks, several lines of one kind and code, lines just outside the week, an account with none
// in it and lines of an agent that has no account.
TEST_F(ProformaPostingsTest, OutstandingSumsAgreeWithThePlainReadingGroupedByKindAndCode) {
  const QDate from(2024, 7, 29), to(2024, 8, 4);
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  agent("A3", "S3", {"WKLY"}, "25", "agent_disabled = 1");
  agent("A4", "S4", {"WKLY"});
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_sale_amt, os_short_amt,"
            " os_from_date, os_to_date) VALUES ('U01', 'WKLY', 'A4', 80, 8, '2024-07-22', '2024-07-28')");
  struct Line {
    const char *agent, *kind, *debit, *credit;
    int copies;
    const char* rec;
    QDate day;
  };
  const std::vector<Line> lines = {
      {"A1", "OPBAL", "120.500", "0", 0, "", from},
      {"A1", "BILL", "650", "0", 130, "", {2024, 7, 31}},
      {"a1", "bill", "10.250", "0", 2, "", {2024, 8, 1}},
      {"A1", "Rcpt ", "0", "300", 0, "R1", to},
      {"A1", "RCPT", "0", "200", 0, "R2", to},
      {"A1", "RTN", "0", "60", 12, "", {2024, 8, 2}},
      {"A1", "SC", "25", "5", 0, "", {2024, 8, 2}},
      {"A1", "BILL", "999", "0", 99, "", {2024, 7, 28}},  // the week before
      {"A1", "BILL", "999", "0", 99, "", {2024, 8, 5}},   // the week after
      {"A2 ", "JOUR", "100", "0", 0, "je00027", {2024, 7, 30}},
      {"A2", "JOUR", "40", "0", 0, "JE00027", {2024, 7, 31}},
      {"A2", "jour", "50", "0", 0, "JE00011 ", {2024, 8, 1}},
      {"A2", "JOUR", "20", "3", 0, "JE00077", {2024, 8, 1}},
      {"A2", "JOUR", "0", "15", 0, "JE00077", {2024, 8, 3}},
      {"A2", "TTS", "999", "1", 0, "JE00005", {2024, 8, 3}},
      {"A2", "TFS", "2", "999", 0, "JE00004", {2024, 8, 3}},
      {"A2", "SRCPT", "0", "999", 0, "", {2024, 8, 3}},
      {"A2", "OTHER", "7", "1", 0, "", {2024, 8, 4}},
      {"A3", "BILL", "30", "0", 6, "", {2024, 8, 1}},
      {"A3", "RTN", "0", "4.5", 3, "", {2024, 8, 1}},
      {"X9", "BILL", "500", "0", 100, "", {2024, 8, 1}},  // no account
  };
  for (const Line& l : lines) line(l.agent, l.kind, l.debit, l.credit, l.copies, l.rec, l.day);
  ASSERT_FALSE(outstanding(proforma(from, to)).refusal);

  // The lines grouped by account, kind and journal code first, then classified by account.
  const QString groups =
      "SELECT bill_agent_code a, bill_ac_code k, bill_rec_no r, SUM(bill_debit_amount) d, SUM(bill_credit_amount) c,"
      " SUM(bill_copies) n FROM wkly_proforma WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?"
      " GROUP BY bill_agent_code, bill_ac_code, bill_rec_no";
  const QString figures =
      "CAST(SUM(IF(k = 'OPBAL', d - c, 0)) AS DECIMAL(14,3)), SUM(IF(k = 'BILL', n, 0)),"
      " CAST(SUM(IF(k = 'BILL', d - c, 0)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k IN ('BILL', 'SC') OR (k = 'JOUR' AND r = 'JE00027'), d - c, 0)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k = 'RCPT', c, 0)) AS DECIMAL(14,3)), SUM(IF(k = 'RTN', n, 0)),"
      " CAST(SUM(IF(k = 'RTN', c, 0)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k = 'JOUR' AND r NOT IN ('JE00011', 'JE00014', 'JE00053', 'JE00027'), d, 0)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k = 'JOUR', c, 0)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k IN ('SOPBAL', 'SRCPT', 'INSEC', 'TTS', 'TFS'), 0, d - c)) AS DECIMAL(14,3)),"
      " CAST(SUM(IF(k = 'OPBAL', d - c, 0)) - SUM(IF(k = 'RCPT', c, 0)) - SUM(IF(k = 'RTN', c, 0))"
      " + SUM(IF(k = 'BILL', d - c, 0)) + SUM(IF(k = 'SC', d - c, 0)) - SUM(IF(k = 'JOUR', c, 0)) AS DECIMAL(14,3))";
  const QStringList want = stored("SELECT d.agent_code, " + figures + " FROM circ_agdetails d JOIN (" + groups +
                                      ") g ON g.a = d.agent_code WHERE d.unit_code = 'U01' AND d.agent_product_code = 'WKLY'"
                                      " GROUP BY d.agent_code ORDER BY d.agent_code",
                                  {from, to});
  const QStringList got = stored(
      "SELECT os_agent_code, os_op_bal, os_sale_copy, os_sale_amt, os_curr_bill, os_receipt, os_ret_copy, os_ret_amt,"
      " os_debit, os_credit, os_total_os, os_closing_bal FROM circ_proforma_outstanding WHERE os_from_date = ?"
      " AND os_agent_code <> 'A4' ORDER BY os_agent_code",
      {from});
  EXPECT_EQ(got, want);
  EXPECT_EQ(want.size(), 3 * 12);
  // The account without lines in the week keeps its row for the previous week's figures.
  EXPECT_EQ(stored("SELECT os_prev_bill, os_prev_short_amt, os_sale_amt FROM circ_proforma_outstanding"
                   " WHERE os_agent_code = 'A4' AND os_from_date = ?",
                   {from}),
            (QStringList{"80.000", "8.000", "0.000"}));
}

// Two workstations generating one week's proforma outstanding at the same moment, many rounds,
// the week's rows there before or not yet written: neither is refused nor meets an error of the
// server, and one set of rows stays, the one a single run writes (the previous week's rows read
// as they were).
TEST_F(ProformaPostingsTest, TwoWorkstationsGeneratingTheOutstandingAtOnceLeaveOneSetOfRows) {
  for (int i = 1; i <= 30; ++i) {
    const QString code = QString("A%1").arg(i, 2, 10, QChar('0'));
    agent(code, "S" + code, {"WKLY"});
    line(code, "OPBAL", QString::number(10 + i), "0");
    line(code, "BILL", QString::number(5 * i), "0", i);
    if (i % 3 == 0) line(code, "RCPT", "0", QString::number(i));
    if (i % 4 == 0) outstandingRow(code, QDate(2024, 6, 24), QDate(2024, 6, 30), QString::number(7 * i), "1");
  }
  const BillRequest r = proforma(day(1), day(7));
  ASSERT_FALSE(outstanding(r).refusal);
  const QString all = "SELECT * FROM circ_proforma_outstanding ORDER BY unit_code, product_code, os_agent_code,"
                      " os_from_date, os_to_date";
  const QStringList once = stored(all);
  ASSERT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding WHERE os_from_date = ?", {day(1)}),
            QStringList{"30"});
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Every other round the week's rows are not yet written, as at its first run.
    if (round % 2) db().exec("DELETE FROM circ_proforma_outstanding WHERE os_from_date = ?", {day(1)});
    const QStringList errors = onWorkstations(2, [&](Db& conn, int) {
      const PostingOutcome out = ProformaPostings(conn, r).GenerateProformaOutstanding();
      EXPECT_FALSE(out.refusal) << out.refusal.text.toStdString();
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(stored(all), once);
  }
}

// The weekly proforma through the bill-run engine: the billed dates and their copies, the net
// rate, returns, the opening line, numbering, closings and refusals.
#include <gtest/gtest.h>

#include "billing/ProformaFixture.h"

using namespace circ;
using namespace circ::test;

// Checks the net rate on one BILL line: the rate of 5 less 27.5 percent is 3.625, and 40 copies at
// 3.625 make 145.000. The margin copies set on the account change neither the copies nor the
// amount.
TEST_F(ProformaTest, NetRateAndAmountOfAPercentageCommission) {
  // A fixed commission on the account still counts as a percentage in the proforma.
  agent("A1", "S1", {"WKLY"}, "27.5", "agent_comm_per = 0, agent_sal_agent = '1', agent_margin_copies = 5");
  amend("AM1", "WKLY", "A1", "S1", QDate(2024, 6, 1), 40);
  billDates({day(4)});
  // runProforma hands back the refusal text, so an empty string means the run went through.
  ASSERT_EQ(runProforma(proforma(day(1), day(7))), "");
  EXPECT_EQ(proformaLines("A1", "BILL"), (QStringList{"2024-07-04", "BILL", "40", "3.625", "145.000", "0.000"}));
}

// Each listed day inside the period gives one BILL line with the copies of the latest amendment up
// to that day. When no listed day falls inside, the period end is billed instead. A day at 0
// copies writes no line.
TEST_F(ProformaTest, BilledDatesTakeTheirOwnCopies) {
  struct Case {
    const char* name;
    QList<QDate> listed;
    std::vector<std::pair<QDate, int>> copies;  // amendments: from that day, that many
    QStringList want;                           // "date copies" of the BILL lines
  };
  // In the first case the 14 and 20 copies start on the 5th and 6th, after the only billed day, so
  // the 4th keeps 10. In the fourth case the listed 8th lies outside 1 to 7 July and counts as no
  // listed day, so the 7th is billed with the 12 copies in force since the 6th.
  const std::vector<Case> cases = {
      {"one Thursday, changes on Friday and Saturday", {day(4)}, {{day(1), 10}, {day(5), 14}, {day(6), 20}},
       {"2024-07-04 10"}},
      {"only the period end", {day(7)}, {{day(1), 10}, {day(5), 14}}, {"2024-07-07 14"}},
      {"the third day and the end", {day(3), day(7)}, {{day(1), 10}, {day(5), 14}}, {"2024-07-03 10", "2024-07-07 14"}},
      {"no listed day, 12 copies at the end", {day(8)}, {{day(1), 3}, {day(6), 12}}, {"2024-07-07 12"}},
      {"no listed day, 0 copies at the end", {}, {{day(1), 3}, {day(6), 0}}, {}},
      {"a listed day at 0 copies", {day(2), day(5)}, {{day(1), 0}, {day(4), 6}}, {"2024-07-05 6"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The serial is built after the increment in the first initialiser has taken effect, so code
    // and serial carry the same number, A1 with S1.
    const QString code = QString("A%1").arg(++n), serial = QString("S%1").arg(n);
    agent(code, serial, {"WKLY"}, "20");
    int k = 0;
    for (const auto& [d, copies] : c.copies)
      amend(QString("AM%1%2").arg(n).arg(++k), "WKLY", code, serial, d, copies);
    // Bill dates are not tied to an agent, so those of the previous case must go or they would be
    // billed here too.
    db().exec("DELETE FROM circ_monthlybilldate");
    billDates(c.listed);
    BillRequest r = proforma(day(1), day(7));
    // Running for one agent leaves the period without its generated mark. A run for all agents
    // would set it, and the next full run of the same week would be refused.
    r.agentCode = code;
    ASSERT_EQ(runProforma(r), "") << c.name;
    const QStringList got = stored("SELECT CONCAT(bill_date, ' ', bill_copies) FROM wkly_proforma"
                                   " WHERE bill_agent_code = ? AND bill_ac_code = 'BILL' ORDER BY bill_date",
                                   {code});
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// A return is credited at 1.50 a copy up to the sale less the margin, and at 2.00 beyond that, as
// long as it does not exceed the sale. The line is dated at the period end, not on the day of the
// return.
TEST_F(ProformaTest, ReturnsValuedByTheirCase) {
  struct Case {
    int copies, sale, margin;
    QString credit;
  };
  // 10 of 100 stay below 95 (100 − 5), giving 10 × 1.50 = 15.000. 98 of 100 pass it by 3, giving
  // 95 × 1.50 + 3 × 2.00 = 148.500. With sale and margin both 5 nothing is left at the lower rate,
  // so 3 × 2.00 = 6.000. The third case returns more copies than were sold.
  const std::vector<Case> cases = {{10, 100, 5, "15.000"}, {98, 100, 5, "148.500"}, {10, 4, 2, "16.000"}, {3, 5, 5, "6.000"}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const QString code = QString("A%1").arg(i);
    agent(code, QString("S%1").arg(i), {"WKLY"});
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_code, return_product_code,"
              " return_copies, return_sale_copy, return_margin) VALUES ('U01', ?, ?, ?, 'WKLY', ?, ?, ?)",
              {"RT" + code, day(3), code, cases[i].copies, cases[i].sale, cases[i].margin});
  }
  // One run covers all the accounts, so every return has to be stored before it.
  ASSERT_EQ(runProforma(proforma(day(1), day(7))), "");
  for (size_t i = 0; i < cases.size(); ++i) {
    const QString code = QString("A%1").arg(i);
    // The RTN line carries the two rates in bill_rec_no and bill_chq_DD, which hold no receipt or
    // cheque number here.
    EXPECT_EQ(stored("SELECT bill_date, bill_copies, bill_credit_amount, bill_rec_no, bill_chq_DD FROM wkly_proforma"
                     " WHERE bill_agent_code = ? AND bill_ac_code = 'RTN'",
                     {code}),
              (QStringList{"2024-07-07", QString::number(cases[i].copies), cases[i].credit, "2.00", "1.50"}))
        << cases[i].copies << " " << cases[i].sale << " " << cases[i].margin;
  }
}

// Follows each kind of entry to its line. A negative trial balance debit, -150.5, opens as a
// credit of 150.500. The journal code decides the kind: JE00004 gives TFS, JE00005 gives TTS,
// JE00011 stays JOUR and JE00023 writes nothing.
TEST_F(ProformaTest, OpeningLinesReceiptsAndJournalsWithoutRunJournals) {
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  amend("AM1", "WKLY", "A1", "S1", QDate(2024, 6, 1), 4);
  // No proforma period yet: the circulation trial balance of 1 June 2011, whatever its end.
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
            " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES"
            " ('U01', 'WKLY', 'A1', 'S1', -150.5, 0, '2011-06-01', '2011-06-30')");
  receipt("R1", "WKLY", "A1", "S1", day(2), "100");
  receipt("R2", "WKLY", "A1", "S1", day(2), "40", 1);
  receipt("R3", "WKLY", "A1", "S1", day(2), "70", 2);  // neither sale nor security money
  journal("J1", "WKLY", "A1", "S1", day(3), "JE00004", "0", "25");
  journal("J2", "WKLY", "A1", "S1", day(3), "JE00005", "30", "0");
  journal("J3", "WKLY", "A1", "S1", day(3), "JE00011", "55", "0");
  journal("J4", "WKLY", "A1", "S1", day(3), "JE00023", "999", "0");
  ASSERT_EQ(runProforma(proforma(day(1), day(7))), "");
  // OPBAL and RCPT share bill_slno 1, so bill_type is needed to fix their order. The numbers go
  // from 2 to 4 between SRCPT and TFS, and that gap is part of the expected result.
  EXPECT_EQ(stored("SELECT bill_ac_code, bill_type, bill_debit_amount, bill_credit_amount, bill_rec_no, bill_slno,"
                   " bill_sales_security, bill_sub_no FROM wkly_proforma WHERE bill_agent_code = 'A1'"
                   " ORDER BY bill_slno, bill_type"),
            (QStringList{"BILL", "1", "15.000", "0.000", "", "0", "0", "",    // 4 × (5 − 1.25), at the period end
                         "OPBAL", "0", "0.000", "150.500", "", "1", "0", "",  //
                         "RCPT", "2", "0.000", "100.000", "R1", "1", "0", "",  //
                         "SRCPT", "6", "0.000", "40.000", "R2", "2", "1", "",  //
                         "TFS", "7", "0.000", "25.000", "JE00004", "4", "0", "",
                         "TTS", "3", "30.000", "0.000", "JE00005", "5", "0", "",
                         "JOUR", "3", "55.000", "0.000", "JE00011", "6", "0", ""}));
  // A zero balance still opens the proforma; no run journal, no security line is written.
  EXPECT_EQ(proformaLines("A2"), (QStringList{"2024-07-01", "OPBAL", "0", "0.000", "0.000", "0.000"}));
  // The underscore matches exactly one character, so J1 to J4 pass. A journal with a sub bill
  // number or a code of another form would be counted.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_journalentry WHERE je_sub_billno <> '' OR je_code NOT LIKE 'J_'"),
            QStringList{"0"});
}

TEST_F(ProformaTest, OneNumberPerAgentAcrossProductsAndThePeriodClosed) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_proforma, product_rate) VALUES"
            " ('QT10', 'Quarterly', 1, 10)");
  // Each product's lines go to a table of its own, so the second product needs one with the same
  // columns before the run.
  db().exec("CREATE TABLE qt10_proforma LIKE wkly_proforma");
  agent("A1", "S1", {"WKLY", "QT10"});
  agent("A2", "S2", {"QT10"});
  ASSERT_EQ(runProforma(proforma(day(1), day(7), {"QT10", "WKLY"})), "");
  // No copies are set, so each agent has just its opening line per product. UNION ALL keeps equal
  // rows, so a line written twice would show up here.
  EXPECT_EQ(stored("SELECT product_code, bill_agent_code, bill_no FROM ("
                   " SELECT product_code, bill_agent_code, bill_no FROM wkly_proforma UNION ALL"
                   " SELECT product_code, bill_agent_code, bill_no FROM qt10_proforma) b"
                   " ORDER BY bill_agent_code, product_code"),
            (QStringList{"QT10", "A1", "PI00001", "WKLY", "A1", "PI00001", "QT10", "A2", "PI00002"}));
  // The series holds the next free number: two agents took PI00001 and PI00002, although three
  // lines were written.
  EXPECT_EQ(series("PI_U01"), "PI00003");
  // Only the PI entry carries the period text; the other three kinds are closed for each product
  // with a null period.
  EXPECT_EQ(stored("SELECT product_code, entry_type, entry_period FROM circ_finalize ORDER BY product_code, entry_type"),
            (QStringList{"QT10", "AMEND", "NULL", "QT10", "JOUR", "NULL", "QT10", "PI", "01-Jul-2024 To 07-Jul-2024",
                         "QT10", "RCPT", "NULL", "WKLY", "AMEND", "NULL", "WKLY", "JOUR", "NULL", "WKLY", "PI",
                         "01-Jul-2024 To 07-Jul-2024", "WKLY", "RCPT", "NULL"}));
  // The generated period is not generated again for all agents.
  EXPECT_EQ(runProforma(proforma(day(1), day(7), {"WKLY"})), kBillAlreadyGeneratedMessage);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma"), QStringList{"1"});
}

TEST_F(ProformaTest, OneAgentAgainKeepsItsNumberAndWritesNoGeneratedMark) {
  agent("A1", "S1", {"WKLY"});
  agent("A2", "S2", {"WKLY"});
  amend("AM1", "WKLY", "A1", "S1", QDate(2024, 6, 1), 4);
  BillRequest first = proforma(day(1), day(7));
  first.agentCode = "A2";  // typed, resolved to its account
  ASSERT_EQ(runProforma(first), "");
  // No number of the period yet: the lines go without one and the series stays.
  EXPECT_EQ(stored("SELECT DISTINCT bill_no FROM wkly_proforma"), QStringList{""});
  EXPECT_EQ(series("PI_U01"), "PI00001");
  EXPECT_EQ(stored("SELECT entry_type FROM circ_finalize ORDER BY entry_type"), (QStringList{"AMEND", "JOUR", "RCPT"}));
  db().exec("DELETE FROM wkly_proforma");
  // The marks are cleared along with the lines, so the PI mark counted at the end can only come
  // from the runs that follow.
  db().exec("DELETE FROM circ_finalize");
  ASSERT_EQ(runProforma(proforma(day(1), day(7))), "");
  amend("AM2", "WKLY", "A1", "S1", day(2), 9);
  BillRequest again = proforma(day(1), day(7));
  // The blanks around the code must not keep the account from being found.
  again.agentCode = " A1 ";
  ASSERT_EQ(runProforma(again), "");
  // The amendment from 2 July raises the copies at the period end from 4 to 9, while the number of
  // the full run is kept.
  EXPECT_EQ(stored("SELECT bill_agent_code, bill_no, bill_copies FROM wkly_proforma WHERE bill_ac_code = 'BILL'"
                   " ORDER BY bill_agent_code"),
            (QStringList{"A1", "PI00001", "9"}));
  // Two lines, the opening and the bill, show that the second run replaced the agent's lines
  // instead of adding to them.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma WHERE bill_agent_code = 'A1'"), QStringList{"2"});
  EXPECT_EQ(series("PI_U01"), "PI00003");
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'PI'"), QStringList{"1"});
}

// The sum of both counts is 0 only if neither a line nor a closing mark was written before the
// refusal.
TEST_F(ProformaTest, AMissingSeriesStopsTheRunBeforeItWrites) {
  agent("A1", "S1", {"WKLY"});
  db().exec("DELETE FROM numbersetup WHERE no_id = 'PI_U01'");
  EXPECT_EQ(runProforma(proforma(day(1), day(7))), kNumberSetupMessage);
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM wkly_proforma) + (SELECT COUNT(*) FROM circ_finalize)"),
            QStringList{"0"});
}

TEST_F(ProformaTest, OneAgentAgainLeavesTheBillRunsJournalsAndListsThemAsTheFullRunDoes) {
  // The bill run's own journal of the week (it carries a sub bill number): the proforma lists it
  // like any journal and, raising none of its own, never deletes it.
  agent("A1", "S1", {"WKLY"});
  amend("AM1", "WKLY", "A1", "S1", QDate(2024, 6, 1), 4);
  journal("J1", "WKLY", "A1", "S1", day(7), "JE00032", "0", "12.5");
  db().exec("UPDATE circ_journalentry SET je_sub_billno = 'BS00001', je_bill_no = 'BL00001' WHERE je_code = 'J1'");
  ASSERT_EQ(runProforma(proforma(day(1), day(7))), "");
  const QStringList full = proformaLines("A1");
  // Without this check the comparison below would also hold if both runs had left the journal out.
  EXPECT_TRUE(full.contains("JOUR")) << full.join(" ").toStdString();
  BillRequest again = proforma(day(1), day(7));
  again.agentCode = "A1";
  ASSERT_EQ(runProforma(again), "");
  EXPECT_EQ(proformaLines("A1"), full);
  EXPECT_EQ(stored("SELECT je_code, je_credit_amt FROM circ_journalentry"), (QStringList{"J1", "12.500"}));
}

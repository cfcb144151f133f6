// The evening paper's bill run against the database, and Delete Bill.
#include <gtest/gtest.h>

#include "billing/BillFixture.h"
#include "common/core/Audit.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jul(int d) { return QDate(2024, 7, d); }

class EveningRunTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate,"
              " product_security) VALUES ('BRV', 'Evening', 1, 4.745, 0)");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BL_BRV_U01', 'ES00001'), ('BRV_JOUR_U01', 'EJ00001')");
    // E1 a stall agent, E2 not a stall agent (billed all the same), E3 frozen (never billed);
    // E1 also takes the daily product.
    agent("E1", "S1", {"BRV", "ZAV"}, "20", "agent_margin_copies = 4");
    agent("E2", "S2", {"BRV"}, "20");
    db().exec("UPDATE circ_agmaster SET agent_stall = 0 WHERE agent_slno = 'S2'");
    agent("E3", "S3", {"BRV"}, "20", "agent_freeze = 'Y'");
    amend("AM0001", "BRV", "E1", "S1", QDate(2024, 6, 1), 10);
    amend("AM0002", "BRV", "E1", "S1", jul(4), 12);
    amend("AM0003", "BRV", "E2", "S2", QDate(2024, 6, 1), 3);
    // Other-sales copies are not billed with the evening paper.
    amend("AM0006", "BRV", "E2", "S2", QDate(2024, 6, 1), 4, "CP00000053", "OTH");
    amend("AM0004", "BRV", "E3", "S3", QDate(2024, 6, 1), 7);
    amend("AM0005", "ZAV", "E1", "S1", QDate(2024, 6, 1), 5);
    // An office-only holiday row stops the evening paper too.
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
              " ('U01', 'BRV', ?, 1)",
              {jul(3)});
  }
  BillRequest eveningRequest(const QDate& from, const QDate& to, const QStringList& products = {"BRV"}) {
    BillRequest r = request(from, to, products);
    r.workingProduct = "BRV";
    return r;
  }
  QString runEvening(BillRequest r) {
    spans();
    rebuildCopySpans(db(), circDb, "U01", "BRV");
    BillRun run(db(), std::move(r), BillRules::evening());
    if (const BillRefusal no = run.check()) return no.text;
    run.finalizeSources();
    run.run();
    return {};
  }
  BillDeletionResult deleteBills(BillRequest r) {
    BillDeletion d(db(), std::move(r), BillRules::evening());
    EXPECT_FALSE(d.check());
    return d.run();
  }
  QStringList everything() {
    return stored("SELECT 'B', bill_agent_code, bill_ac_code, bill_date, bill_debit_amount FROM brv_billdetails"
                  " UNION ALL SELECT 'Z', bill_agent_code, bill_ac_code, bill_date, bill_debit_amount FROM zav_billdetails"
                  " UNION ALL SELECT 'J', je_agent_code, je_journal_code, je_date, je_credit_amt FROM circ_journalentry"
                  " ORDER BY 1, 2, 3, 4");
  }
};

}  // namespace

TEST_F(EveningRunTest, SaleLinesOfTheBillingDaysWithTheirCopySplit) {
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7))), "");
  // No line on the 3rd (holiday) or the 7th (Sunday); E1's change of the 4th holds from the 4th.
  EXPECT_EQ(stored("SELECT bill_agent_code, bill_date, bill_copies, bill_ratepercopy, bill_debit_amount,"
                   " bill_margin, bill_sale_copy, bill_sal_copy, bill_type FROM brv_billdetails"
                   " WHERE bill_ac_code = 'BILL' ORDER BY bill_agent_code, bill_date"),
            (QStringList{"E1", "2024-07-01", "10", "3.796", "37.960", "4", "10", "4", "1",
                         "E1", "2024-07-02", "10", "3.796", "37.960", "4", "10", "4", "1",
                         "E1", "2024-07-04", "12", "3.796", "45.552", "4", "12", "4", "1",
                         "E1", "2024-07-05", "12", "3.796", "45.552", "4", "12", "4", "1",
                         "E1", "2024-07-06", "12", "3.796", "45.552", "4", "12", "4", "1",
                         "E2", "2024-07-01", "3", "3.796", "11.388", "0", "3", "0", "1",
                         "E2", "2024-07-02", "3", "3.796", "11.388", "0", "3", "0", "1",
                         "E2", "2024-07-04", "3", "3.796", "11.388", "0", "3", "0", "1",
                         "E2", "2024-07-05", "3", "3.796", "11.388", "0", "3", "0", "1",
                         "E2", "2024-07-06", "3", "3.796", "11.388", "0", "3", "0", "1"}));
  EXPECT_EQ(stored("SELECT DISTINCT bill_agent_code, bill_no, bill_sub_no FROM brv_billdetails ORDER BY 1"),
            (QStringList{"E1", "BL00001", "ES00001", "E2", "BL00002", "ES00002"}));
  EXPECT_EQ(series("BL_U01"), "BL00003");
  EXPECT_EQ(series("BL_BRV_U01"), "ES00003");
  EXPECT_EQ(stored("SELECT entry_type FROM circ_finalize WHERE product_code = 'BRV' ORDER BY entry_type"),
            (QStringList{"AMEND", "BILL", "JOUR", "RCPT"}));
}

// In the evening paper's run every ticked product skips the evening paper's holidays, not its own.
TEST_F(EveningRunTest, OtherProductsSkipTheWorkingProductsHolidays) {
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U01', 'ZAV', ?, 0)",
            {jul(5)});
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7), {"BRV", "ZAV"})), "");
  EXPECT_EQ(stored("SELECT DATE_FORMAT(bill_date, '%d') FROM zav_billdetails WHERE bill_ac_code = 'BILL'"
                   " AND bill_agent_code = 'E1' ORDER BY bill_date"),
            (QStringList{"01", "02", "04", "05", "06"}));
}

// A failure while the lines are written leaves no line, no number taken and no "BILL" closing;
// the closings of the period's sources, written before the bill, stay.
TEST_F(EveningRunTest, AFailedBillKeepsTheSourceClosingsOnly) {
  db().exec("CREATE TRIGGER brv_fails BEFORE INSERT ON brv_billdetails FOR EACH ROW"
            " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'line refused'");
  EXPECT_THROW(runEvening(eveningRequest(jul(1), jul(7))), DbError);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM brv_billdetails"), QStringList{"0"});
  EXPECT_EQ(stored("SELECT entry_type FROM circ_finalize WHERE product_code = 'BRV' ORDER BY entry_type"),
            (QStringList{"AMEND", "JOUR", "RCPT"}));
  EXPECT_EQ(QStringList({series("BL_U01"), series("BL_BRV_U01")}), (QStringList{"BL00001", "ES00001"}));
}

// One agent billed again under the evening rules keeps its numbers and takes the changed copies;
// the other agents' bills stay as they were.
TEST_F(EveningRunTest, OneAgentBilledAgainKeepsItsNumbers) {
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7))), "");
  const QStringList others = stored("SELECT bill_date, bill_copies, bill_debit_amount FROM brv_billdetails"
                                    " WHERE bill_agent_code = 'E2' ORDER BY bill_date, bill_ac_code");
  db().exec("UPDATE amendment SET amendment_total = 15 WHERE amendment_code = 'AM0002'");
  BillRequest r = eveningRequest(jul(1), jul(7));
  r.agentCode = "E1";
  ASSERT_EQ(runEvening(r), "");
  EXPECT_EQ(stored("SELECT DISTINCT bill_no, bill_sub_no FROM brv_billdetails WHERE bill_agent_code = 'E1'"),
            (QStringList{"BL00001", "ES00001"}));
  EXPECT_EQ(stored("SELECT bill_copies FROM brv_billdetails WHERE bill_agent_code = 'E1' AND bill_ac_code = 'BILL'"
                   " ORDER BY bill_date"),
            (QStringList{"10", "10", "15", "15", "15"}));
  EXPECT_EQ(stored("SELECT bill_date, bill_copies, bill_debit_amount FROM brv_billdetails"
                   " WHERE bill_agent_code = 'E2' ORDER BY bill_date, bill_ac_code"),
            others);
  EXPECT_EQ(QStringList({series("BL_U01"), series("BL_BRV_U01")}), (QStringList{"BL00003", "ES00003"}));
}

TEST_F(EveningRunTest, ASecondRunIsRefusedWhileLinesOfThePeriodRemain) {
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7))), "");
  const QStringList before = everything();
  struct Row {
    const char* name;
    QDate from, to;
    bool dropClosing;
    QString refusal;
  };
  const Row rows[] = {
      {"same period", jul(1), jul(7), false, kBillAlreadyGeneratedMessage},
      {"overlapping period, closing rows gone", jul(6), jul(12), true, kBillAlreadyGeneratedMessage},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    if (c.dropClosing) db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
    EXPECT_EQ(runEvening(eveningRequest(c.from, c.to)), c.refusal);
    EXPECT_EQ(everything(), before);
  }
  // Lines of another unit do not count.
  db().exec("DELETE FROM brv_billdetails");
  db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
  db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
            " VALUES ('U02', 'BRV', 'X', ?, 'E1', 'BILL')",
            {jul(2)});
  EXPECT_EQ(runEvening(eveningRequest(jul(1), jul(7))), "");
}

TEST_F(EveningRunTest, DeleteBillTakesBackTheTickedProductsOfTheScope) {
  // Both products billed for the period; hand-entered and earlier run journals around them.
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7), {"BRV", "ZAV"})), "");
  journal("JH0001", "BRV", "E1", "S1", jul(5), "JE00012", "0", "7");
  db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
            " je_agent_serialno, je_journal_code, je_credit_amt, je_sub_billno) VALUES"
            " ('U01', 'JR0001', 'BRV', ?, 'E1', 'S1', 'JE00032', 9, 'ES00000'),"
            " ('U01', 'JR0002', 'BRV', ?, 'E1', 'S1', 'JE00032', 4, 'ES00001'),"
            " ('U01', 'JR0003', 'ZAV', ?, 'E1', 'S1', 'JE00032', 5, 'ZS00001')",
            {jul(0 + 1).addDays(-1), jul(7), jul(7)});
  // A line of the frozen agent E3 (billed before it was frozen) goes too: deletion ignores the freeze.
  db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
            " VALUES ('U01', 'BRV', 'X', ?, 'E3', 'BILL')",
            {jul(2)});
  const QStringList series0 = stored("SELECT no_id, no_value FROM numbersetup ORDER BY no_id");
  const QStringList closings0 = stored("SELECT * FROM circ_finalize ORDER BY 1, 2, 3, 4");
  const QString kept = "J E1 JE00012 2024-07-05 7.000";
  const QString earlier = "J E1 JE00032 2024-06-30 9.000";
  auto linesOf = [&](const char* table, const char* agent) {
    return stored(QString("SELECT COUNT(*) FROM %1 WHERE bill_agent_code = ?").arg(table), {agent}).value(0).toInt();
  };
  struct Row {
    const char* name;
    QStringList products;
    QString agent, serial;
    // lines left: brv E1, brv E2, brv E3, zav E1; run journals left of the period
    int brvE1, brvE2, brvE3, zavE1;
    QStringList journalsLeft;
  };
  const int b1 = linesOf("brv_billdetails", "E1"), b2 = linesOf("brv_billdetails", "E2"),
            z1 = linesOf("zav_billdetails", "E1");
  ASSERT_GT(b1 * b2 * z1, 0);
  const Row rows[] = {
      // One agent picked: only its lines; the others stay.
      {"one agent", {"BRV"}, "E2", "S2", b1, 0, 1, z1, {"JE00032 2024-07-07 4.000", "JE00032 2024-07-07 5.000"}},
      // The evening paper ticked alone: the daily table and its run journal stay.
      {"evening paper ticked", {"BRV"}, "", "", 0, 0, 0, z1, {"JE00032 2024-07-07 5.000"}},
      // Then the daily one: every account of it, stall or not.
      {"daily ticked", {"ZAV"}, "", "", 0, 0, 0, 0, {}},
      // A second deletion changes nothing.
      {"again", {"BRV", "ZAV"}, "", "", 0, 0, 0, 0, {}},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    BillRequest r = eveningRequest(jul(1), jul(7), c.products);
    r.agentCode = c.agent;
    r.agentSerial = c.serial;
    deleteBills(r);
    EXPECT_EQ(linesOf("brv_billdetails", "E1"), c.brvE1);
    EXPECT_EQ(linesOf("brv_billdetails", "E2"), c.brvE2);
    EXPECT_EQ(linesOf("brv_billdetails", "E3"), c.brvE3);
    EXPECT_EQ(linesOf("zav_billdetails", "E1"), c.zavE1);
    EXPECT_EQ(stored("SELECT je_journal_code, je_date, je_credit_amt FROM circ_journalentry WHERE je_sub_billno <> ''"
                     " AND je_date >= ? ORDER BY je_credit_amt",
                     {jul(1)}),
              [&] {
                QStringList out;
                for (const QString& j : c.journalsLeft) out << j.split(' ');
                return out;
              }());
    const QStringList all = everything();
    EXPECT_TRUE(all.join(' ').contains(kept));
    EXPECT_TRUE(all.join(' ').contains(earlier));
    EXPECT_EQ(stored("SELECT no_id, no_value FROM numbersetup ORDER BY no_id"), series0);
    EXPECT_EQ(stored("SELECT * FROM circ_finalize ORDER BY 1, 2, 3, 4"), closings0);
  }
  // The period can be billed again, under new numbers.
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7), {"BRV"})), "");
  EXPECT_EQ(stored("SELECT DISTINCT bill_no FROM brv_billdetails ORDER BY 1"), (QStringList{"BL00003", "BL00004"}));
}

TEST_F(EveningRunTest, DeletionRefusalsAndRights) {
  BillDeletion none(db(), eveningRequest(jul(1), jul(7), {}), BillRules::evening());
  EXPECT_EQ(none.check().text, kSelectProductsMessage);
  BillDeletion missing(db(), eveningRequest(jul(1), jul(7), {"NOPE"}), BillRules::evening());
  EXPECT_TRUE(missing.check());
  EXPECT_TRUE(BillDeletion::permitted("1"));
  EXPECT_FALSE(BillDeletion::permitted("19"));
  // A year other than the default one: refused in the check and again by the deletion itself,
  // for either variant, and nothing goes.
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(7), {"BRV", "ZAV"})), "");
  const QStringList before = everything();
  for (const BillRules& rules : {BillRules::evening(), BillRules::daily()}) {
    BillRequest r = eveningRequest(jul(1), jul(7), {"BRV", "ZAV"});
    r.defaultYear = false;
    BillDeletion older(db(), r, rules);
    EXPECT_EQ(older.check().text, kYearClosedMessage);
    try {
      older.run();
      ADD_FAILURE() << "the deletion ran in an older year";
    } catch (const BillRunError& e) {
      EXPECT_EQ(e.text(), kYearClosedMessage);
    }
  }
  EXPECT_EQ(everything(), before);
}

TEST_F(EveningRunTest, ReturnsAtTheRatesOfTheirEntryDayWithTheSpecialDiscountJournal) {
  db().exec("UPDATE productmaster SET product_ret_amt = 2, product_sal_ret_amt = 1.5, product_old_ret_amt = 1.8,"
            " product_old_sal_ret_amt = 1.2, product_rate_date = ?, product_spl_disc = 0.5 WHERE product_code = 'BRV'",
            {jul(5)});
  // Issued the same day, entered either side of the rate date: 5 × 2 + 5 × 1.8 = 19; discount 0.5 × 10.
  db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_code,"
            " return_product_code, return_copies, return_margin, return_sale_copy) VALUES"
            " ('U01', 'R1', ?, ?, 'E1', 'BRV', 5, 2, 10), ('U01', 'R2', ?, ?, 'E1', 'BRV', 5, 2, 10)",
            {jul(2), jul(5), jul(2), jul(4)});
  ASSERT_EQ(runEvening(eveningRequest(jul(1), jul(31))), "");
  EXPECT_EQ(stored("SELECT bill_ac_code, bill_credit_amount, bill_type, bill_rec_no, bill_chq_DD FROM brv_billdetails"
                   " WHERE bill_agent_code = 'E1' AND bill_ac_code IN ('RTN', 'SPLD') ORDER BY bill_ac_code"),
            (QStringList{"RTN", "19.000", "2", "1.50", "2.00", "SPLD", "5.000", "8", "JE00055", "15/07"}));
  EXPECT_EQ(stored("SELECT je_code, je_journal_code, je_voucher_no, je_date, je_credit_amt, je_aff_sec, je_bill_no,"
                   " je_sub_billno FROM circ_journalentry"),
            (QStringList{"EJ00001", "JE00055", "15/07", "2024-07-31", "5.000", "1", "BL00001", "ES00001"}));
  EXPECT_EQ(series("BRV_JOUR_U01"), "EJ00002");
  // Deleting the bill takes the discount journal back with the lines.
  deleteBills(eveningRequest(jul(1), jul(31)));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_journalentry"), QStringList{"0"});
}

// The evening paper's security opening line of each agent is the balance the security service
// gives over the previous period: a deposit held (debit), one owed back (credit), none.
TEST_F(EveningRunTest, TheSecurityOpeningLinesAreTheSecurityServicesBalances) {
  auto line = [&](const char* agent, const char* kind, const char* debit, const char* credit, const char* rec = "") {
    db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount, bill_credit_amount, bill_rec_no, bill_sales_security) VALUES"
              " ('U01', 'BRV', '2024-06-30', ?, ?, ?, ?, ?, 1)",
              {agent, kind, debit, credit, rec});
  };
  line("E1", "SOPBAL", "300", "0");
  line("E1", "SC", "20", "0");
  line("E1", "SRCPT", "0", "50");
  line("E1", "TFS", "0", "10");
  line("E1", "SPLD", "0", "5");
  line("E1", "TTS", "40", "0", "JE00005");
  line("E2", "SOPBAL", "0", "0");
  line("E2", "TFS", "0", "25");  // owed back
  const BillRequest r = eveningRequest(jul(1), jul(31));
  const QDate prevStart = previousPeriodStartFor(db(), r);
  QStringList service;
  for (const char* a : {"E1", "E2"})
    service << QString(a) + " " +
                   XGetSecOpeningBalance(db(), r, BillRules::evening(), "BRV", a, prevStart, r.previousEnd()).toString(3);
  ASSERT_EQ(runEvening(r), "");
  QStringList run;
  for (const char* a : {"E1", "E2"}) {
    const QStringList l = stored("SELECT bill_debit_amount - bill_credit_amount FROM brv_billdetails"
                                 " WHERE bill_ac_code = 'SOPBAL' AND bill_agent_code = ? AND bill_date = ?",
                                 {a, jul(31)});
    run << QString(a) + " " + (l.isEmpty() ? QString("0.000") : l.value(0));
  }
  EXPECT_EQ(run, service);
  EXPECT_EQ(service, (QStringList{"E1 395.000", "E2 -25.000"}));
}

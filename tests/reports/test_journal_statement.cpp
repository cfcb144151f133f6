// The journal entry statement on journal lines of May 2012 totalled by hand: heads of nature 0
// (head first), 1 (agents first) and 2 (left out), an agent missing from the agent master, a head
// missing from the account heads (left out and noted), a cancelled line and a line of the second
// view; the "je.prn" printout against its expected file.
//
// V1 2nd head JE00001 (nature 0): A1 credit 100, A2 credit 50. V2 3rd JE00002 (nature 1): A1 debit
// 30. V3 3rd JE00001: agent S9 unknown, credit 20. V4 4th JE00003 (nature 2) debit 999. V5 4th head
// JE09999 (none) debit 7. V6 cancelled credit 500. V7 4th JE00002 A1 debit 40 of the second view.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "reports/core/JournalStatement.h"
#include "reports/ui/JournalStatementForm.h"
#include "support/DbTest.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class JournalStatementTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 0, 1)");
    db().exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr) VALUES ('JE00001', 'Head Zero', 0),"
              " ('JE00002', 'Head One', 1), ('JE00003', 'Head Two', 2)");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S1', 'Ravi'),"
              " ('U01', 'S2', 'Mini')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV'), ('U01', 'S2', 'A2', 'ZAV')");
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_serialno,"
              " je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt, je_cancel_flag, je_use_flag) VALUES"
              " ('U01', 'J1', 'ZAV', '2012-05-02', 'S1', 'JE00001', 'V1', 0, 100, 0, 0),"
              " ('U01', 'J2', 'ZAV', '2012-05-02', 'S2', 'JE00001', 'V1', 0, 50, 0, 0),"
              " ('U01', 'J3', 'ZAV', '2012-05-03', 'S1', 'JE00002', 'V2', 30, 0, 0, 0),"
              " ('U01', 'J4', 'ZAV', '2012-05-03', 'S9', 'JE00001', 'V3', 0, 20, 0, 0),"
              " ('U01', 'J5', 'ZAV', '2012-05-04', 'S1', 'JE00003', 'V4', 999, 0, 0, 0),"
              " ('U01', 'J6', 'ZAV', '2012-05-04', 'S1', 'JE09999', 'V5', 7, 0, 0, 0),"
              " ('U01', 'J7', 'ZAV', '2012-05-04', 'S1', 'JE00001', 'V6', 0, 500, 1, 0),"
              " ('U01', 'J8', 'ZAV', '2012-05-04', 'S1', 'JE00002', 'V7', 40, 0, 0, 1),"
              " ('U02', 'J9', 'ZAV', '2012-05-04', 'S1', 'JE00002', 'V8', 60, 0, 0, 0)");
  }
  JournalStatementOutcome build(ReportSheet& s, bool secondView = false) {
    setJournalStatementSheet(s, "Daily", "Test Unit");
    return buildJournalStatement(db(), s, {"U01", "ZAV", {2012, 5, 1}, {2012, 5, 6}, secondView, circDb});
  }
};

}  // namespace

TEST_F(JournalStatementTest, VouchersGroupByHeadWithTheAgentsOnTheOtherSide) {
  ReportSheet s;
  const JournalStatementOutcome out = build(s);
  EXPECT_EQ(s.text(3, 1), "Journal Entry Statement from 01-May-2012 to 06-May-2012");
  EXPECT_EQ(out.linesWithoutHead, 1);
  EXPECT_EQ(sheetRows(s, 5, out.lastRow, JournalStatementCol::Count),
            (QStringList{"02-May-2012|JE00001|Head Zero|V1||150.00|det", "02-May-2012|A1|Ravi|V1|100.00||det",
                         "02-May-2012|A2|Mini|V1|50.00||det", "||||||det", "03-May-2012|A1|Ravi|V2||30.00|det",
                         "03-May-2012|JE00002|Head One|V2|30.00||det", "||||||det",
                         "03-May-2012|JE00001|Head Zero|V3||20.00|det", "||||||det", "Total||||180.00|200.00|gtot",
                         "1 journal line(s) left out: their head is not among the account heads.||||||"}));
  // The second view adds its voucher: agents first, then the head.
  ReportSheet second;
  const JournalStatementOutcome all = build(second, true);
  EXPECT_EQ(sheetRows(second, 13, 16, JournalStatementCol::Count),
            (QStringList{"04-May-2012|A1|Ravi|V7||40.00|det", "04-May-2012|JE00002|Head One|V7|40.00||det", "||||||det",
                         "||||||det"}));
  EXPECT_EQ(second.text(all.lastRow - 1, JournalStatementCol::Debit), "220.00");
  // No line in the period: a blank row and the Total.
  ReportSheet none;
  setJournalStatementSheet(none, "Daily", "Test Unit");
  const JournalStatementOutcome empty =
      buildJournalStatement(db(), none, {"U01", "ZAV", {2012, 6, 1}, {2012, 6, 1}, false, circDb});
  EXPECT_EQ(none.text(3, 1), "Journal Entry Statement on 01-Jun-2012");
  EXPECT_EQ(sheetRows(none, 5, empty.lastRow, JournalStatementCol::Count), (QStringList{"||||||det", "Total||||0.00|0.00|gtot"}));
}

TEST_F(JournalStatementTest, ThePrintoutMatchesTheExpectedFile) {
  ReportSheet s;
  build(s);
  ASSERT_TRUE(printJournalStatement(s).printed);
  waitForSpoolers();
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("je.prn"));
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/journal_statement.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_F(JournalStatementTest, TheWindowRefusesToBeforeFromAndBuildsOnF5) {
  frmrptJournalEntryStatement w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Journal Entry Statement");
  EXPECT_EQ(w.FBook->sheet().text(1, 1), "ZQ - Daily");
  w.DtFrom->setDate(QDate(2012, 5, 7));
  w.DtTo->setDate(QDate(2012, 5, 6));
  w.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "To date must be greater than From Date.   ");
  EXPECT_EQ(w.focusWidget(), w.DtTo);
  EXPECT_EQ(w.reportRow(), 4);
  w.DtFrom->setDate(QDate(2012, 5, 1));
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.FBook->sheet().text(5, JournalStatementCol::Description), "Head Zero");
  EXPECT_EQ(w.reportRow(), 15);
}

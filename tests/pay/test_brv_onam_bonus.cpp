// The evening paper's Onam bonus: the agents of a billing period by closing balance and copies,
// a quarter of their security contributions, the zero rule, the totals and the printout.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/BrvOnamBonus.h"
#include "pay/ui/BonusForms.h"
#include "support/DbTest.h"
#include "support/PrnLines.h"
#include "support/SheetMarkers.h"

using namespace circ;
using namespace circ::test;

namespace {

// Period 25-31 July 2019 of "BRV" in U01; contributions from 1 July.
//   agent closing copies  contribution          listed
//   V1    100     12      1000 + 234.50 (SC)    yes: bonus 308.625
//   V2    600     20      100                   only with O/S above 600
//   V3    50      15      -                     no: disabled
//   V4    0       0       -                     no: all zero and not first
//   V5    200     5       40                    not with 10 copies asked: bonus 10
class BrvOnamBonusTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setDefaultContext();
    ctx().ProductCode = "BRV";
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'Brivo')");
    agent("V1", 100, 12);
    agent("V2", 600, 20);
    agent("V3", 50, 15, 1);
    agent("V4", 0, 0);
    agent("V5", 200, 5);
    sc("V1", "2019-07-03", "1000");
    sc("V1", "2019-07-20", "234.50");
    sc("V1", "2019-06-30", "99");  // before the range
    sc("V2", "2019-07-03", "100");
    sc("V5", "2019-07-03", "40");
  }
  void agent(const QString& code, int closing, int copies, int disabled = 0) {
    const QString serial = "S" + code.mid(1);
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Town')",
              {serial, "Agent " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
              " VALUES ('U01', ?, ?, 'BRV', ?)",
              {serial, code, disabled});
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_lastday_copy, os_op_bal, os_receipt, os_sale_copy, os_sale_amt, os_closing_bal)"
              " VALUES ('U01', 'BRV', ?, '2019-07-25', '2019-07-31', ?, ?, ?, ?, ?, ?)",
              {code, copies, closing ? 300 : 0, closing ? 50 : 0, copies * 7, copies * 21, closing});
  }
  void sc(const QString& agent, const QString& day, const QString& debit) {
    db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount) VALUES ('U01', 'BRV', ?, ?, 'SC', ?)",
              {day, agent, debit});
  }
  QStringList listed(int copies, const QString& closing) {
    BrvOnamBonusRequest r{circDb, "U01", "BRV", QDate(2019, 7, 25), QDate(2019, 7, 31), copies, Money::parse(closing),
                          QDate(2019, 7, 1), QDate(2019, 7, 31)};
    QStringList out;
    for (const BrvOnamBonusRow& x : BrvOnamBonus::compute(db(), r))
      out << x.agentCode + " " + x.contribution.toString(2) + " " + QString::number(x.bonus, 'f', 3);
    return out;
  }
};

// The last week of July 2019, the service charge of the month, at most 500 outstanding, any copies.
void chooseJulyPeriod(frmrptBRVOnamBonus* w) {
  w->TxPeriod->setText("25-Jul-2019 To 31-Jul-2019");
  w->DTFrom->setDate(QDate(2019, 7, 25));
  w->DTTo->setDate(QDate(2019, 7, 31));
  w->DTSCFrom->setDate(QDate(2019, 7, 1));
  w->DTSCTo->setDate(QDate(2019, 7, 31));
  w->TxOSTo->setText("500 rupees");
  w->TxCopies->setText("");
}

}  // namespace

TEST_F(BrvOnamBonusTest, AgentsByClosingBalanceAndCopies) {
  EXPECT_EQ(listed(0, "500"), (QStringList{"V1 1234.50 308.625", "V5 40.00 10.000"}));
  EXPECT_EQ(listed(0, "600"), (QStringList{"V1 1234.50 308.625", "V2 100.00 25.000", "V5 40.00 10.000"}));
  EXPECT_EQ(listed(10, "600"), (QStringList{"V1 1234.50 308.625", "V2 100.00 25.000"}));
  // Only zero closings: V4 is all zero but comes first, so it stands.
  EXPECT_EQ(listed(0, "0"), QStringList{"V4 0.00 0.000"});
}

TEST_F(BrvOnamBonusTest, WindowTotalsAndPrintout) {
  QPointer<frmrptBRVOnamBonus> w = qobject_cast<frmrptBRVOnamBonus*>(WindowRegistry::create("frmrptBRVOnamBonus"));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Brivo - Onam Bonus");
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the billing period.  "});
  chooseJulyPeriod(w);
  w->CmShow->click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Period : 25-Jul-2019 To 31-Jul-2019 Copy > =   O/S < = 500 rupees SC From  : 01-07-19 Sc To 31-07-19");
  EXPECT_EQ(s.text(5, BrvCol::Copies), "31-07-19");
  // Rows 6-7 the agents, 8 empty, 9 sub total, 10 empty, 11 grand total.
  EXPECT_EQ(w->rowCounter(), 11);
  EXPECT_EQ(s.text(6, BrvCol::Code), "V1");
  EXPECT_EQ(s.number(6, BrvCol::Bonus), 308.625);
  EXPECT_EQ(s.text(8, BrvCol::Marker), "det");
  for (int row : {9, 11}) {
    EXPECT_EQ(s.text(row, BrvCol::Marker), "endtot");
    EXPECT_EQ(s.text(row, BrvCol::Copies), "17");
    EXPECT_DOUBLE_EQ(s.number(row, BrvCol::Contribution), 1274.5);
    EXPECT_DOUBLE_EQ(s.number(row, BrvCol::Bonus), 318.625);
    EXPECT_DOUBLE_EQ(s.number(row, BrvCol::TotalOutstanding), 500);  // 2 x (300 - 50)
  }
  EXPECT_EQ(s.text(9, BrvCol::Code), "Sub Total");
  EXPECT_EQ(s.text(11, BrvCol::Code), "Grand Total");
  // The markers of the marker column are not shown and go out hidden; the bonus beyond them is shown and
  // exported.
  EXPECT_EQ(markerFaults(*w->FBook).join("; ").toStdString(), "");
  EXPECT_EQ(w->FBook->pane(ReportSheetView::Main)->model()->columnCount(), 17);
  w->CmPrint->click();
  waitForSpoolers();
  const QList<QByteArray> lines = prnLines(QDir(Config::dataFolder()).filePath("os.prn"));
  ASSERT_EQ(lines.size(), 71);  // the bonus form's page is a line shorter than the other reports' 72
  EXPECT_EQ(lines[4], "\\D\\C" + PadText("Code", 8, "L").toLatin1() + PadText("Agent Name", 22, "L").toLatin1() +
                          PadText("Copy", 8, "R").toLatin1() + PadText("Op. ", 12, "R").toLatin1() +
                          PadText("Prev", 8, "R").toLatin1() + PadText("Recpt", 8, "R").toLatin1() +
                          PadText("Ret.", 6, "R").toLatin1() + PadText("Ret.", 10, "R").toLatin1() +
                          PadText("Sale", 10, "R").toLatin1() + PadText("Amount", 10, "R").toLatin1() +
                          PadText("Total", 10, "R").toLatin1() + PadText("Cl.", 10, "R").toLatin1() +
                          PadText("Sec.", 10, "R").toLatin1() + "\\d\\c");
  EXPECT_TRUE(lines[5].startsWith("\\D\\C                              31-07-19        Bal.    Bill"));
  // Detail fields 8, 22, 8, 12, 8, 8, 6, 10, 10, 10, then total O/S, closing and contribution in 10.
  EXPECT_EQ(lines[7], "\\CV1      Agent V1,Town               12      300.00    0.00   50.00     0      0.00        84"
                      "    252.00    250.00    100.00   1234.50\\c");
  EXPECT_EQ(lines[9], "\\C" + QByteArray(132, ' ') + "\\c");
  // Totals: the label in 30; the sale copies with two decimals.
  EXPECT_EQ(lines[11], "\\CSub Total                           17      600.00    0.00  100.00     0      0.00    119.00"
                       "    357.00    500.00    300.00   1274.50\\c");
  EXPECT_EQ(lines[15], "\\CGrand Total" + lines[11].mid(13));
  EXPECT_EQ(lines[19], PadText(PrnReport::kSignature, 80, "R").toLatin1());
  EXPECT_EQ(w->rowCounter(), 6);
}


// The report is read on a worker and laid, totals and all, once read.
TEST_F(BrvOnamBonusTest, TheReportIsReadOnAWorker) {
  QPointer<frmrptBRVOnamBonus> w = qobject_cast<frmrptBRVOnamBonus*>(WindowRegistry::create("frmrptBRVOnamBonus"));
  ASSERT_NE(w, nullptr);
  w->show();
  chooseJulyPeriod(w);
  plat().awaitWork = false;
  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_TRUE(s.isEmpty(6, BrvCol::Code));
  w->waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w->rowCounter(), 11);
  EXPECT_EQ(s.text(6, BrvCol::Code), "V1");
  EXPECT_EQ(s.text(9, BrvCol::Code), "Sub Total");
  EXPECT_EQ(s.text(11, BrvCol::Code), "Grand Total");
  EXPECT_DOUBLE_EQ(s.number(11, BrvCol::Bonus), 318.625);
  // Nobody's copies reach the floor: the message comes between the two totals, as on the window's thread.
  w->TxCopies->setText("1000");
  w->CmShow->click();
  w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_EQ(s.text(9, BrvCol::Code), "Grand Total");
  EXPECT_TRUE(s.isEmpty(6, BrvCol::Code));
}

// Beside the inputs the window lists the active products of the working product's bill cycle;
// a double click ticks and unticks a product, and the ticks leave the report alone.
TEST_F(BrvOnamBonusTest, ProductGridListsTheBillCycleAndTicksOnDoubleClick) {
  db().exec("UPDATE productmaster SET product_bill_cycle = 2 WHERE product_code = 'BRV'");
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
            " ('BRA', 'Brivo Weekly', 2, 0), ('BRZ', 'Brivo Closed', 2, 1), ('ZAV', 'Daily', 1, 0)");
  QPointer<frmrptBRVOnamBonus> w = qobject_cast<frmrptBRVOnamBonus*>(WindowRegistry::create("frmrptBRVOnamBonus"));
  ASSERT_NE(w, nullptr);
  w->show();
  QTableWidget* g = w->findChild<QTableWidget*>("GrProduct");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rowCount(), 16);
  EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Products");
  EXPECT_TRUE(g->isColumnHidden(0));
  EXPECT_TRUE(g->isColumnHidden(2));
  auto rows = [g] {
    QStringList out;
    for (int r = 0; r < g->rowCount() && g->item(r, 0); ++r)
      out << g->item(r, 0)->text() + " " + g->item(r, 1)->text() + " " + g->item(r, 2)->text();
    return out;
  };
  EXPECT_EQ(rows(), (QStringList{"BRA Brivo Weekly 0", "BRV Brivo 0"}));
  struct C {
    int row;
    QStringList after;
  };
  for (const C& c : {C{1, {"BRA Brivo Weekly 0", "BRV Brivo 1"}}, C{0, {"BRA Brivo Weekly 1", "BRV Brivo 1"}},
                     C{1, {"BRA Brivo Weekly 1", "BRV Brivo 0"}}, C{5, {"BRA Brivo Weekly 1", "BRV Brivo 0"}}}) {
    emit g->cellDoubleClicked(c.row, 1);
    EXPECT_EQ(rows(), c.after) << c.row;
  }
  for (int k = 1; k <= 16; ++k) EXPECT_NE(w->findChild<QLabel*>(QString("ImgStatus%1").arg(k)), nullptr) << k;
  // The ticks change nothing of the report: the working product's agents as before.
  w->TxPeriod->setText("25-Jul-2019 To 31-Jul-2019");
  w->DTFrom->setDate(QDate(2019, 7, 25));
  w->DTTo->setDate(QDate(2019, 7, 31));
  w->TxOSTo->setText("500");
  w->CmShow->click();
  EXPECT_EQ(w->FBook->sheet().text(6, BrvCol::Code), "V1");
  EXPECT_EQ(w->FBook->sheet().text(7, BrvCol::Code), "V5");
}

// The Generate Proforma Invoice window: its seven-day period, the proforma products and the
// switch that ticks them all, a run of the invoice, outstanding and trial balance, and its
// analysis steps sharing what they read.
#include <QTest>

#include "support/LongBuild.h"
#include "billing/ProformaFixture.h"
#include "billing/core/ProformaAnalyses.h"
#include "billing/ui/frmProforma.h"
#include "common/core/GenerationLookups.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

class ProformaWindow : public ProformaTest {
 protected:
  void SetUp() override {
    ProformaTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_proforma, product_rate) VALUES"
              " ('QT10', 'Quarterly', 1, 10)");
    db().exec("CREATE TABLE qt10_proforma LIKE wkly_proforma");
  }
  void TearDown() override {
    delete w;
    ProformaTest::TearDown();
  }
  frmProforma* open() {
    delete w;
    w = qobject_cast<frmProforma*>(WindowRegistry::create("frmProforma"));
    EXPECT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  QString period() const {
    return w->DTFrom->date().toString("yyyy-MM-dd") + " " + w->LbFrom->text() + " " +
           w->DTTo->date().toString("yyyy-MM-dd") + " " + w->LbTo->text() + " | " + w->TxPeriod->text();
  }
  QStringList ticked() const { return w->Products->tickedProducts(); }
  // Until the chain of steps has ended: each step starts the next when it ends.
  void waitForRun() {
    do {
      while (w->isBusy()) QTest::qWait(10);
      QTest::qWait(20);
    } while (w->isBusy());
  }
  // A1, a weekly agent of 40 copies from 1 June 2024 (its running copies beside the amendment, as
  // the copy posting keeps them), the product invoiced up to 30 June.
  void weeklyAgentAfterJune() {
    agent("A1", "S1", {"WKLY"}, "25", "agent_area_code = 'AR1', agent_promoter_code = 'P1'");
    amend("AM1", "WKLY", "A1", "S1", QDate(2024, 6, 1), 40);
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_current_copy)"
              " VALUES ('U01', 'A1', 'WKLY', 'CP00000001', 40)");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
              " ('U01', 'WKLY', 'PI', '2024-06-30')");
  }
  // The Generate asked, then refused for the weekly's rate in a critical box.
  void expectTheWeeklysRateRefused() {
    EXPECT_EQ(plat().texts(),
              (QStringList{"Are you sure you want to Generate the Proforma Invoice.?",
                           "The Rate of Weekly is not set: its copies of 07-Jul-2024 cannot be billed.   \r\n"
                           "Nothing was billed.   "}));
    ASSERT_EQ(plat().messages.size(), 2u);
    EXPECT_EQ(plat().messages[1].icon, Icon::Critical);
  }
  frmProforma* w = nullptr;
};

}  // namespace

TEST_F(ProformaWindow, SevenDayPeriodAfterTheLastGeneratedOne) {
  open();
  // Nothing generated: from tomorrow (the test clock's today is 10 December 2012).
  EXPECT_EQ(period(), "2012-12-11 Tuesday 2012-12-17 Monday | 11-Dec-2012 To 17-Dec-2012");
  // The working product's last "PI" closing on a Sunday, even for a product billed monthly.
  db().exec("UPDATE productmaster SET product_bill_cycle = 1");
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
            " ('U01', 'WKLY', 'PI', '2024-07-07'), ('U01', 'WKLY', 'BILL', '2024-07-21')");
  open();
  EXPECT_EQ(period(), "2024-07-08 Monday 2024-07-14 Sunday | 08-Jul-2024 To 14-Jul-2024");
  EXPECT_EQ(w->windowTitle(), "Generate Proforma Invoice");
  EXPECT_EQ(w->LbPercentage->text(), "0%");
  for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChMISPromoter, w->ChMISUnit, w->ChMISArea})
    EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
  // To may be moved; a new From resets it.
  w->DTTo->setDate(QDate(2024, 7, 20));
  EXPECT_EQ(period(), "2024-07-08 Monday 2024-07-20 Saturday | 08-Jul-2024 To 20-Jul-2024");
  w->DTFrom->setDate(QDate(2024, 7, 10));
  EXPECT_EQ(period(), "2024-07-10 Wednesday 2024-07-16 Tuesday | 10-Jul-2024 To 16-Jul-2024");
}

TEST_F(ProformaWindow, ProformaProductsTickedAndTheSwitchKeepsItsStateAcrossOpenings) {
  open();
  EXPECT_EQ(ticked(), (QStringList{"QT10", "WKLY"}));
  w->Products->toggleRow(1);
  EXPECT_EQ(ticked(), QStringList{"QT10"});
  // First click of the program's life ticks all, the next unticks all.
  w->CmSwitch->click();
  EXPECT_EQ(ticked(), (QStringList{"QT10", "WKLY"}));
  w->CmSwitch->click();
  EXPECT_EQ(ticked(), QStringList{});
  w->CmSwitch->click();
  // Reopened with the flag set: everything ticked on loading, the first click unticks.
  open();
  EXPECT_EQ(ticked(), (QStringList{"QT10", "WKLY"}));
  w->CmSwitch->click();
  EXPECT_EQ(ticked(), QStringList{});
  EXPECT_EQ(w->GrProduct->item(2, 2), nullptr);  // the empty rows get no mark
}

TEST_F(ProformaWindow, GenerateRunsTheInvoiceOutstandingAndTrialBalance) {
  weeklyAgentAfterJune();
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AM1', 'City'), ('AM2', 'Rural')");
  db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
            " ('AR1', 'U01', 'WKLY', 'AM1')");
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code) VALUES ('U01', 'P1')");
  spans();
  open();
  w->Products->toggleRow(0);  // QT10 left out
  w->ChBill->setChecked(true);
  w->ChOs->setChecked(true);
  w->ChTrialBalance->setChecked(true);
  for (QCheckBox* b : {w->ChMISArea, w->ChMISUnit, w->ChMISPromoter}) b->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Generate the Proforma Invoice.?"});
  EXPECT_EQ(w->windowTitle(), "Generating Proforma Analysis Completed");
  // 40 copies at 5 less 25 %: one sale line at the period end, no bill date listed.
  EXPECT_EQ(stored("SELECT bill_no, bill_date, bill_debit_amount FROM wkly_proforma WHERE bill_ac_code = 'BILL'"),
            (QStringList{"PI00001", "2024-07-07", "150.000"}));
  EXPECT_EQ(stored("SELECT os_closing_bal FROM circ_proforma_outstanding"), QStringList{"150.000"});
  EXPECT_EQ(stored("SELECT tb_credit_amount, tb_from_date FROM circ_proforma_trialbalance"),
            (QStringList{"-150.00", "2024-07-01"}));
  // The analyses read that outstanding: every area group, the unit, the one promoter.
  EXPECT_EQ(stored("SELECT area_code, bill_current_amount, bill_stalls FROM circ_area_proforma_analysis ORDER BY area_code"),
            (QStringList{"AM1", "150.000", "1", "AM2", "0.000", "0"}));
  EXPECT_EQ(stored("SELECT bill_product_code, bill_sale_copies, bill_current_amount FROM circ_unit_proforma_analysis"),
            (QStringList{"WKLY", "40", "150.000"}));
  EXPECT_EQ(stored("SELECT promoter_code, bill_current_amount FROM circ_promoter_proforma_analysis"),
            (QStringList{"P1", "150.000"}));
  // Answering No skips only the invoice run.
  plat().clear();
  db().exec("DELETE FROM circ_proforma_trialbalance");
  plat().answer(false);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Generate the Proforma Invoice.?"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma"), QStringList{"2"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_trialbalance"), QStringList{"1"});
}

TEST_F(ProformaWindow, AgentLookupOverEveryProductOfTheUnit) {
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"WKLY", "QT10"}, "25", "agent_disabled = 1");
  open();
  // An empty box: the enabled agents, whatever their product.
  onNextModal([&](QWidget* m) {
    QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return);
  });
  QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(QStringList({w->TxAgentCode->text(), w->TxAgentName->text(), w->TxSerialNo->text()}),
            (QStringList{"A1", "Agent A1", "S1"}));
  // A typed prefix: disabled agents too, one row for an agent of two products.
  w->TxAgentCode->setText("A2");
  onNextModal([&](QWidget* m) {
    QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return);
  });
  QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(QStringList({w->TxAgentCode->text(), w->TxSerialNo->text()}), (QStringList{"A2", "S2"}));
  const LookupRequest r = generationAgentLookup(WorkingYear::current(), "A2", true);
  EXPECT_EQ(stored(r.sql, r.params), (QStringList{"A2", "Agent A2", "S2"}));
}

TEST_F(ProformaWindow, AnalysisStepsOfOneRunGiveTheRowsOfEachAnalysisRunAlone) {
  places();
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name) VALUES ('CP00000077', 'Scheme')");
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P2");
  account("A3", "S3", "AR1", "P2");
  account("A4", "S4", "AR2", "P1");
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1 WHERE agent_code = 'A4'");
  copyLine("A1", "CP00000001", 100);
  copyLine("A1", "CP00000021", 10);
  copyLine("A1", "CP00000077", 5);
  copyLine("A2", "CP00000001", 40);
  copyLine("A2", "CP00000005", 3);
  copyLine("A3", "CP00000001", 25);
  copyLine("A4", "CP00000001", 8);
  // Changes after the period end (taken back from the copies) and within it.
  change("C1", "S1", day(9), 10, 0);
  change("C2", "S2", day(8), 0, 4);
  change("C3", "S3", day(3), 6, 0);
  change("C4", "S1", day(5), 0, 2);
  change("C5", "S1", day(10), 0, 1, "WKLY", "CP00000021");
  for (const auto& [agent, sale, ret, copies] : {std::tuple{"A1", "480.5", "12.5", 5}, {"A2", "190", "6", 2},
                                                 {"A3", "110.25", "0", 0}, {"A4", "40", "3", 1}})
    outstandingRow(agent, day(1), day(7), sale, ret, copies);
  outstandingRow("A1", QDate(2024, 6, 24), QDate(2024, 6, 30), "450", "10", 4);
  outstandingRow("A2", QDate(2024, 6, 24), QDate(2024, 6, 30), "185.5", "0", 0);
  db().exec("INSERT INTO wkly_proforma (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_credit_amount) VALUES ('U01', 'WKLY', ?, 'A1', 'RCPT', 50), ('U01', 'WKLY', ?, 'A2', 'RCPT', 20)",
            {day(3), day(5)});
  const QStringList tables{"circ_area_proforma_analysis", "circ_unit_proforma_analysis",
                           "circ_promoter_proforma_analysis"};
  auto rows = [&] {
    QList<QStringList> out;
    for (const QString& t : tables) out << stored("SELECT * FROM " + t + " ORDER BY 1, 2, 3");
    return out;
  };
  // The window: the three analysis steps of one run, each on a connection of its own.
  open();
  w->DTFrom->setDate(day(1));
  w->Products->toggleRow(0);  // QT10 left out
  for (QCheckBox* b : {w->ChMISArea, w->ChMISUnit, w->ChMISPromoter}) b->setChecked(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(w->windowTitle(), "Generating Proforma Analysis Completed");
  const QList<QStringList> byWindow = rows();
  // The copies on the period end, as each grouping splits them: 173 less the 6 added later.
  EXPECT_EQ(stored("SELECT area_code, bill_sale_copies FROM circ_area_proforma_analysis ORDER BY 1"),
            (QStringList{"AM1", "115", "AM2", "52"}));
  EXPECT_EQ(stored("SELECT promoter_code, bill_sale_copies FROM circ_promoter_proforma_analysis ORDER BY 1"),
            (QStringList{"P1", "98", "P2", "69"}));
  EXPECT_EQ(stored("SELECT bill_sale_copies FROM circ_unit_proforma_analysis"), QStringList{"167"});
  // Each analysis alone, reading everything itself: the same rows.
  for (const QString& t : tables) db().exec("DELETE FROM " + t);
  ProformaAnalyses(db(), proforma(day(1), day(7))).GenerateAreaProformaAnalysis({"WKLY"});
  ProformaAnalyses(db(), proforma(day(1), day(7))).GenerateUnitProformaAnalysis("WKLY");
  ProformaAnalyses(db(), proforma(day(1), day(7))).GeneratePromoterProformaAnalysis("WKLY");
  const QList<QStringList> alone = rows();
  for (int i = 0; i < tables.size(); ++i) EXPECT_EQ(byWindow.value(i), alone.value(i)) << tables[i].toStdString();
}

TEST_F(ProformaWindow, LayoutReadOnlyBoxesAndTheKeysItsCaptionsName) {
  open();
  const QLabel* title = w->findChild<QLabel*>("LbTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Generate Proforma Invoice");
  // Only the window fills these; the agent code takes typing.
  for (QLineEdit* b : {w->TxPeriod, w->TxAgentName, w->TxSerialNo, w->TxScheme, w->TxSchemeName})
    EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
  EXPECT_FALSE(w->TxAgentCode->isReadOnly());
  EXPECT_EQ(w->TxPeriod->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // The rows top to bottom: Unit, Product, Scheme, Agent Code (serial before name), From, To, Period.
  const auto top = [&](QWidget* c) { return c->mapTo(w, QPoint()).y(); };
  const auto left = [&](QWidget* c) { return c->mapTo(w, QPoint()).x(); };
  const std::vector<QWidget*> rows{w->LbUnitCode, w->LbProductCode, w->TxScheme, w->TxAgentCode,
                                   w->DTFrom,     w->DTTo,          w->TxPeriod};
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(top(rows[i - 1]), top(rows[i])) << rows[i]->objectName().toStdString();
  EXPECT_EQ(top(w->TxSerialNo), top(w->TxAgentCode));
  EXPECT_LT(left(w->TxAgentCode), left(w->TxSerialNo));
  EXPECT_LT(left(w->TxSerialNo), left(w->TxAgentName));
  // The six steps in three columns of two, below the parameters.
  const std::vector<std::pair<QCheckBox*, QCheckBox*>> columns{
      {w->ChBill, w->ChOs}, {w->ChTrialBalance, w->ChMISPromoter}, {w->ChMISUnit, w->ChMISArea}};
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto [upper, lower] = columns[i];
    EXPECT_EQ(left(upper), left(lower)) << upper->objectName().toStdString();
    EXPECT_LT(top(upper), top(lower)) << upper->objectName().toStdString();
    EXPECT_EQ(top(upper), top(w->ChBill)) << upper->objectName().toStdString();
    EXPECT_GT(top(upper), top(w->TxPeriod)) << upper->objectName().toStdString();
    if (i > 0) {
      EXPECT_LT(left(columns[i - 1].first), left(upper)) << upper->objectName().toStdString();
    }
  }
  // F5 and F9 are the keys the captions name: F5 generates as the button does (the same
  // question, answered No, and the same end), F9 closes; Esc does nothing.
  w->ChBill->setChecked(true);
  plat().defaultAnswer = false;
  plat().clear();
  QTest::keyClick(w->TxAgentCode, Qt::Key_F5);
  waitForRun();
  const QStringList byKey = plat().texts();
  EXPECT_FALSE(byKey.isEmpty());
  plat().clear();
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), byKey);
  QTest::keyClick(w->TxAgentCode, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w->TxAgentCode, Qt::Key_F9);
  EXPECT_FALSE(w->isVisible());
}

// The outstanding step waits for the rows a second workstation holds, the window live meanwhile:
// Cancel stops it with nothing of it stored, and the Generate ends there (the invoice written
// before it stays, the steps after it do not run).
TEST_F(ProformaWindow, AStopInAStepEndsTheGenerateThere) {
  weeklyAgentAfterJune();
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code) VALUES ('U01', 'P1')");
  spans();
  plat().awaitWork = false;
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM circ_proforma_outstanding FOR UPDATE");
  open();
  w->Products->toggleRow(0);  // QT10 left out
  for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChMISUnit}) b->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  ASSERT_NE(other.waitingStatement("INSERT INTO%circ_proforma_outstanding%"), 0);
  other.letTimerFire();
  ASSERT_TRUE(w->isBusy());
  w->CmCancel->click();
  waitForRun();
  other.holder.exec("ROLLBACK");
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the Proforma Invoice.?",
                                         kRunStopped + "\r\n\r\n" + kEarlierStepsStayStored}));
  EXPECT_NE(w->windowTitle(), "Generating Proforma Analysis Completed");
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma WHERE bill_ac_code = 'BILL'"), QStringList{"1"});
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM circ_proforma_outstanding) + (SELECT COUNT(*) FROM"
                   " circ_proforma_trialbalance) + (SELECT COUNT(*) FROM circ_unit_proforma_analysis)"),
            QStringList{"0"});
}

// The product's rate is not set: the invoice run is refused with the rate's own words in a
// critical box before anything of the week is closed or written, and the Generate goes on to its
// completion as after any refusal.
TEST_F(ProformaWindow, AMissingRateRefusesTheInvoiceWithNothingClosed) {
  weeklyAgentAfterJune();
  spans();
  db().exec("UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'");
  const QString closings = "SELECT CONCAT_WS('|', product_code, entry_type, entry_date) FROM circ_finalize ORDER BY 1";
  const QStringList before = stored(closings);
  const QString series = "SELECT CONCAT_WS('|', no_id, no_value) FROM numbersetup ORDER BY 1";
  const QStringList numbers = stored(series);
  open();
  w->Products->toggleRow(0);  // QT10 left out
  w->ChBill->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  expectTheWeeklysRateRefused();
  EXPECT_EQ(w->windowTitle(), "Generating Proforma Analysis Completed");
  EXPECT_EQ(stored(closings), before);
  EXPECT_EQ(stored(series), numbers);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma"), QStringList{"0"});
}

// Another workstation clears the weekly's rate once the window's check has found it set, while
// the run waits to close the week's entries: the run itself refuses with the rate's own words in
// a critical box, invoices nothing, and the Generate ends there as after a failed run (its
// outstanding not run). Set again, the next Generate invoices the week.
TEST_F(ProformaWindow, ARateClearedAfterTheCheckRefusesTheInvoiceInACriticalBox) {
  weeklyAgentAfterJune();
  spans();
  plat().awaitWork = false;
  const QString series = "SELECT CONCAT_WS('|', no_id, no_value) FROM numbersetup ORDER BY 1";
  const QStringList numbers = stored(series);
  {
    SecondWorkstation other(suffix, circDb);
    other.holdClosing("WKLY", "RCPT", "2024-07-07");
    open();
    w->Products->toggleRow(0);  // QT10 left out
    w->ChBill->setChecked(true);
    w->ChOs->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_NE(other.waitingStatement("%closing_gate%"), 0);
    db().exec("UPDATE productmaster SET product_rate = 0 WHERE product_code = 'WKLY'");
    other.holder.exec("ROLLBACK");
    waitForRun();
  }
  expectTheWeeklysRateRefused();
  EXPECT_EQ(stored("SELECT COUNT(*) FROM wkly_proforma"), QStringList{"0"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_proforma_outstanding"), QStringList{"0"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'PI' AND entry_date > '2024-06-30'"),
            QStringList{"0"});
  EXPECT_EQ(stored(series), numbers);
  // Refused by the run, not by the check: the week's entries were closed before it read.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type IN ('RCPT', 'AMEND', 'JOUR')"
                   " AND entry_date = '2024-07-07'"),
            QStringList{"3"});
  // Set again: the same Generate invoices the week.
  db().exec("UPDATE productmaster SET product_rate = 5 WHERE product_code = 'WKLY'");
  plat().clear();
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Generate the Proforma Invoice.?"});
  EXPECT_EQ(w->windowTitle(), "Generating Proforma Analysis Completed");
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_ratepercopy <= 0) FROM wkly_proforma WHERE bill_ac_code = 'BILL'"),
            (QStringList{"1", "0"}));
}

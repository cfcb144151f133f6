// The saved special commission charts: the chart of a range (by area, by area group, by bank
// account), the finalising right, and the edit of an open row racing a finalise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QtTest/QTest>

#include "support/LongBuild.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "pay/SalaryCommissionFixture.h"
#include "pay/core/SalaryCommissionStore.h"
#include "pay/ui/SalaryCommissionForms.h"
#include "support/LookupAnswer.h"

using namespace circ;
using namespace circ::test;

namespace {

class SavedChartTest : public SalaryCommissionTest {
 protected:
  void SetUp() override {
    SalaryCommissionTest::SetUp();
    period();
    // A1 in area X1 (group G1) with a bank account; A2 in X2 (group G2) without one.
    db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES ('BK', 'Bank', 'Town')");
    db().exec("UPDATE circ_agmaster SET agent_ac_no = '1234', agent_bank_code = 'BK' WHERE agent_slno = 'S1'");
    db().exec("UPDATE circ_agdetails SET agent_area_code = 'X1' WHERE agent_code = 'A1'");
    db().exec("UPDATE circ_agdetails SET agent_area_code = 'X2' WHERE agent_code = 'A2'");
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('G1', 'City'), ('G2', 'Rural')");
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
              " VALUES ('X1', 'North', 'U01', 'BRV', 'G1'), ('X2', 'South', 'U01', 'BRV', 'G2')");
    SalaryCommissionStore::save(db(), SalaryCommissionChart::compute(db(), {circDb, "U01", "BRV", d(5, 28), d(6, 6)}),
                                 1, QDateTime(d(6, 7), QTime(9, 0)));
    w = qobject_cast<frmrptSpecialCommission*>(WindowRegistry::create("frmrptSpecialCommission"));
    w->show();
  }
  void TearDown() override {
    delete w;
    SalaryCommissionTest::TearDown();
  }
  // The serial, code, net and bank of each written row (the area name of a heading row), and the
  // total row.
  QStringList sheet() {
    const ReportSheet& s = w->FBook->sheet();
    QStringList out;
    for (int r = 6; r <= w->sheetRow(); ++r) {
      namespace C = SavedChartCol;
      if (s.isEmpty(r, C::Code) && s.isEmpty(r, C::Name)) continue;
      out << (s.isEmpty(r, C::Code) ? "[" + s.text(r, C::Name) + "]"
                                    : s.text(r, C::Serial) + " " + s.text(r, C::Code) + " " +
                                          QString::number(s.number(r, C::Net)) + " " + s.text(r, C::Bank));
    }
    return out;
  }
  int finalised() { return db().scalar("SELECT SUM(agent_finalize) FROM circ_spl_comm").toInt(); }
  // The stored chart of 28 May to 6 June as a caller of no window asks for it.
  SavedChartRequest storedWeek() const {
    SavedChartRequest r;
    r.schema = circDb;
    r.masterSchema = masterDb;
    r.unit = "U01";
    r.product = "BRV";
    r.from = d(5, 28);
    r.to = d(6, 6);
    return r;
  }
  // Finalize pressed while `other` holds A2's row: the save waits for it on the worker.
  void finaliseHeldBy(SecondWorkstation& other) {
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_spl_comm WHERE agent_code = 'A2' FOR UPDATE");
    plat().clear();
    w->CmSave->click();
    ASSERT_TRUE(w->isBuilding());
    // Its first lock of the period's rows is the compare with the chart as shown.
    ASSERT_NE(other.waitingStatement("SELECT%circ_spl_comm%FOR UPDATE"), 0);
  }
  // The range's chart shown, then its finalise held on A2's row by a second workstation and let
  // go: returns once both rows are marked, before the window has handled any event of the end.
  void finaliseEndingUnheard() {
    w->DTFrom->setDate(d(5, 28));
    w->DTTo->setDate(d(6, 6));
    w->CmShow->click();
    w->waitForBuild();
    ASSERT_TRUE(w->CmSave->isEnabled());
    SecondWorkstation other(suffix, circDb);
    ASSERT_NO_FATAL_FAILURE(finaliseHeldBy(other));
    other.holder.exec("ROLLBACK");
    for (int i = 0; i < 2000 && finalised() != 2; ++i) QThread::msleep(5);
    ASSERT_EQ(finalised(), 2);
  }
  // The saved period's chart shown and the agent row at `row` double-clicked: the edit window
  // it opened (null when none did).
  QPointer<frmEditSal> periodRowOpened(int row) {
    w->DTFrom->setDate(d(5, 28));
    w->DTTo->setDate(d(6, 6));
    w->CmShow->click();
    w->FBook_DblClick(row);
    QPointer<frmEditSal> e;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmEditSal*>(t)) e = f;
    return e;
  }
  QPointer<frmrptSpecialCommission> w;
};

}  // namespace

TEST_F(SavedChartTest, ChartOfTheRangeByAreaGroupAndAccount) {
  // Opened after the save: the period after it.
  EXPECT_EQ(w->DTFrom->date(), d(6, 7));
  EXPECT_EQ(w->DTTo->date(), d(7, 6));
  EXPECT_FALSE(w->CmSave->isEnabled());
  w->DTFrom->setDate(d(5, 1));
  w->DTTo->setDate(d(6, 30));
  w->CmShow->click();
  EXPECT_EQ(sheet(), (QStringList{"1 A1 140 Bank,Town", "2 A2 35 ", " Total Count : 2 175 "}));
  EXPECT_EQ(w->FBook->sheet().number(6, SavedChartCol::Copies), 80);  // returned 10 + commission copies 70
  EXPECT_EQ(w->FBook->sheet().frozenColumns(), SavedChartCol::BillDays);
  EXPECT_TRUE(w->CmSave->isEnabled());
  // A range that does not hold the whole period shows nothing.
  w->DTFrom->setDate(d(5, 29));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_EQ(sheet(), QStringList{" Total Count : 0 0 "});
  w->DTFrom->setDate(d(5, 1));
  // The account boxes: exactly one ticked filters.
  w->ChAcNo->click();
  EXPECT_EQ(sheet(), (QStringList{"1 A1 140 Bank,Town", " Total Count : 1 140 "}));
  w->ChWithoutAcNo->click();
  EXPECT_EQ(sheet().size(), 3);
  w->ChAcNo->click();
  EXPECT_EQ(sheet(), (QStringList{"1 A2 35 ", " Total Count : 1 35 "}));
  // By area: a heading per area; serials count agents only.
  w->CbCategory->setCurrentIndex(0);
  w->CmShow->click();
  EXPECT_EQ(sheet(), (QStringList{"[South]", "1 A2 35 ", " Total Count : 1 35 "}));
  // One area group: the account boxes no longer count.
  w->TxPromoterCode->setText("G1");
  w->CmShow->click();
  EXPECT_EQ(sheet(), (QStringList{"[North]", "1 A1 140 Bank,Town", " Total Count : 1 140 "}));
}

// The saved chart is read on a worker; its rows, areas and Save's offer come once it is laid,
// and "No Records Found." after it.
TEST_F(SavedChartTest, TheChartIsReadOnAWorker) {
  w->DTFrom->setDate(d(5, 1));
  w->DTTo->setDate(d(6, 30));
  w->CbCategory->setCurrentIndex(0);
  plat().awaitWork = false;
  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  EXPECT_FALSE(w->CmSave->isEnabled());
  w->waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(sheet(), (QStringList{"[North]", "1 A1 140 Bank,Town", "[South]", "2 A2 35 ", " Total Count : 2 175 "}));
  EXPECT_TRUE(w->CmSave->isEnabled());
  w->DTFrom->setDate(d(5, 29));
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  EXPECT_TRUE(plat().texts().isEmpty());
  w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_EQ(sheet(), QStringList{" Total Count : 0 0 "});
}

TEST_F(SavedChartTest, FinalizeNeedsTheRightAndAnOpenYear) {
  w->DTFrom->setDate(d(5, 28));
  w->DTTo->setDate(d(6, 6));
  w->CmShow->click();
  plat().clear();
  w->CmSave->click();  // user group 1
  EXPECT_EQ(plat().texts(), QStringList{"You are Not allowed to Finalize Salary Chart.   "});
  EXPECT_EQ(finalised(), 0);
  ctx().UserGroupCode = "8";
  ctx().FinDefault = false;
  plat().clear();
  w->CmSave->click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(finalised(), 0);
  ctx().FinDefault = true;
  // The right is a setting: another group may be named in place of 7 and 8.
  EXPECT_TRUE(mayFinalizeSalaryChart("7"));
  Config::setValue("rights/finalize_salary_chart", "3");
  EXPECT_FALSE(mayFinalizeSalaryChart("8"));
  EXPECT_TRUE(mayFinalizeSalaryChart("3"));
  Config::setValue("rights/finalize_salary_chart", "7,8");
  ctx().UserGroupCode = "7";
  plat().clear();
  w->CmSave->click();
  EXPECT_EQ(plat().texts(), QStringList{"Special Commission Data Saved.   "});
  EXPECT_EQ(finalised(), 2);
  EXPECT_FALSE(w->CmSave->isEnabled());  // every row finalised
  // A finalised row opens no edit.
  plat().clear();
  w->FBook_DblClick(6);
  EXPECT_EQ(plat().texts(), QStringList{kSalaryEntryFinalizedMessage});
}

TEST_F(SavedChartTest, EditOfAnOpenRowAndAnEditRacingAFinalise) {
  EXPECT_EQ(periodRowOpened(5), nullptr);  // a header row: nothing
  QPointer<frmEditSal> e = periodRowOpened(6);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->TxAgentCode->text(), "A1");
  EXPECT_EQ(e->TxAgentName->text(), "Agent A1, Place A1");
  EXPECT_EQ(e->DTTo->date(), d(6, 6));
  EXPECT_EQ(e->TxComm->text(), "140.00");
  EXPECT_EQ(e->TxNet->text(), "140.00");
  e->TxAdditions->setValue(Money::parse("100"));
  e->TxDeductions->setValue(Money::parse("30"));
  EXPECT_EQ(e->TxNet->text(), "210.00");
  // Remarks are required.
  plat().clear();
  e->CmUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the remarks"});
  e->TxRemarks->setText("  extra route  ");
  plat().clear();
  e->CmUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{"Special Commission for A1 Updated!"});
  EXPECT_EQ(db().scalar("SELECT CONCAT(agent_dr, ' ', agent_cr, ' ', agent_net_comm, ' ', agent_remarks)"
                        " FROM circ_spl_comm WHERE agent_code = 'A1'")
                .toString(),
            "100.000 30.000 210.000 extra route");
  // The chart was rebuilt: column 20 is 140 + 100 - 30.
  EXPECT_EQ(w->FBook->sheet().number(6, SavedChartCol::Net), 210);
  // Another workstation finalises; this edit changes nothing and says so.
  db().exec("UPDATE circ_spl_comm SET agent_finalize = 1");
  e->TxDeductions->setValue(Money::parse("50"));
  plat().clear();
  e->CmUpdate->click();
  EXPECT_EQ(plat().texts().front(), kSalaryEntryFinalizedMessage);
  EXPECT_EQ(db().scalar("SELECT agent_cr FROM circ_spl_comm WHERE agent_code = 'A1'").toString(), "30.000");
  delete e;
}

// The edit's rule is met by the store itself: an edit without remarks from no window is refused
// inside the save with the window's message and box, the row left as stored.
TEST_F(SavedChartTest, AnEditWithoutRemarksIsRefusedByTheStore) {
  const SavedChartRequest r = storedWeek();
  ShownRecord shown = SavedSalaryCharts::readShown(db(), r).agents.value(ShownRecords::keyOf("A1"));
  const auto row = [&] {
    return db().scalar("SELECT CONCAT_WS('|', agent_dr, agent_net_comm, agent_remarks) FROM circ_spl_comm"
                       " WHERE agent_code = 'A1'").toString();
  };
  const QString before = row();
  SalaryEdit e{circDb, "U01", "BRV", "A1", r.from, r.to, Money::parse("100"), Money(), Money::parse("240"), ""};
  try {
    SavedSalaryCharts::edit(db(), shown, e);
    ADD_FAILURE() << "stored";
  } catch (const FieldRefused& refused) {
    EXPECT_EQ(refused.check.message + "@" + refused.check.field, "Please Enter the remarks@TxRemarks");
  }
  EXPECT_EQ(row(), before);
  e.remarks = "extra route";
  EXPECT_EQ(SavedSalaryCharts::edit(db(), shown, e), SavedSalaryCharts::EditResult::Updated);
  EXPECT_EQ(row(), "100.000|240.000|extra route");
}

// The right to finalise is the store's too: a caller of no window with a group the rights leave
// out is refused before anything is marked, and one of an allowed group marks the period.
TEST_F(SavedChartTest, AFinaliseByAGroupWithoutTheRightIsRefusedByTheStore) {
  const SavedChartRequest r = storedWeek();
  const ShownRecord period = SavedSalaryCharts::readShown(db(), r).period;
  for (const char* group : {"1", ""}) {
    try {
      SavedSalaryCharts::finalize(db(), period, circDb, "U01", "BRV", r.from, r.to, group);
      ADD_FAILURE() << "finalised by group '" << group << "'";
    } catch (const FieldRefused& refused) {
      EXPECT_EQ(refused.check.message, kNotAllowedToFinalize);
    }
    EXPECT_EQ(finalised(), 0) << group;
  }
  EXPECT_EQ(SavedSalaryCharts::finalize(db(), period, circDb, "U01", "BRV", r.from, r.to, "8"), 2);
  EXPECT_EQ(finalised(), 2);
}

TEST_F(SavedChartTest, DeleteInTheCategoryClearsItWithTheAreaGroup) {
  w->DTFrom->setDate(d(5, 1));
  w->DTTo->setDate(d(6, 30));
  w->CbCategory->setCurrentIndex(0);
  w->TxPromoterCode->setText("G1");
  w->LbPromoterName->setText("City  ");
  QTest::keyClick(w->CbCategory, Qt::Key_Delete);
  EXPECT_EQ(w->CbCategory->currentIndex(), -1);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->LbPromoterName->text(), "");
  // No grouping any more: both agents, without area headings.
  w->CmShow->click();
  EXPECT_EQ(sheet(), (QStringList{"1 A1 140 Bank,Town", "2 A2 35 ", " Total Count : 2 175 "}));
}

// F1 in the period box lists the saved salary periods; the evening paper's period runs from the
// first day its text names to its closing date. F1 in the area-group box works only by area.
TEST_F(SavedChartTest, PeriodAndAreaGroupLookups) {
  w->CmShow->click();
  const ShownLookup periods = pressF1(w->TxPeriod, "28-May-2018");
  EXPECT_EQ(periods.title, "Salary Periods");
  EXPECT_EQ(periods.headers.mid(0, 2), (QStringList{"Entry Date", "Salary Periods"}));
  EXPECT_EQ(periods.widths.front(), 0);
  EXPECT_EQ(w->TxPeriod->text(), "28-May-2018 To 06-Jun-2018");
  EXPECT_EQ(w->DTFrom->date(), d(5, 28));
  EXPECT_EQ(w->DTTo->date(), d(6, 6));
  EXPECT_EQ(w->sheetRow(), 5);  // the chart was emptied
  // No category: F1 in the area-group box opens nothing.
  QTest::keyClick(w->TxPromoterCode, Qt::Key_F1);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  w->CbCategory->setCurrentIndex(0);
  const ShownLookup groups = pressF1(w->TxPromoterCode, "Rural");
  EXPECT_EQ(groups.title, "Area Group");
  EXPECT_EQ(groups.headers.mid(0, 2), (QStringList{"Code", "Group Name"}));
  EXPECT_EQ(w->TxPromoterCode->text(), "G2");
  EXPECT_EQ(w->LbPromoterName->text(), "Rural  ");
  // The daily product's periods run from the first of the closing month.
  ctx().ProductCode = "ZAV";
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
            " VALUES ('U01', 'ZAV', 'SAL', '2020-01-31', '11-Jan-2020 To 31-Jan-2020')");
  delete w;
  w = qobject_cast<frmrptSpecialCommission*>(WindowRegistry::create("frmrptSpecialCommission"));
  w->show();
  pressF1(w->TxPeriod, "11-Jan-2020");
  EXPECT_EQ(w->DTFrom->date(), QDate(2020, 1, 1));
  EXPECT_EQ(w->DTTo->date(), QDate(2020, 1, 31));
}

// A row of the chart another workstation holds: the finalise waits for it while the window stays
// live; Cancel stops it with no row marked, and once the row is free it marks them all.
TEST_F(SavedChartTest, AFinaliseWaitingForAnotherWorkstationKeepsTheWindowLiveAndCancelMarksNothing) {
  w->DTFrom->setDate(d(5, 28));
  w->DTTo->setDate(d(6, 6));
  w->CmShow->click();
  ctx().UserGroupCode = "8";
  plat().awaitWork = false;
  SecondWorkstation other(suffix, circDb);
  ASSERT_NO_FATAL_FAILURE(finaliseHeldBy(other));
  other.letTimerFire();
  ASSERT_TRUE(w->isBuilding());
  w->CmCancel->click();
  w->waitForBuild();
  other.holder.exec("ROLLBACK");
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_TRUE(w->CmSave->isEnabled());
  EXPECT_EQ(finalised(), 0);
  w->CmSave->click();
  w->waitForBuild();
  while (w->isBuilding()) w->waitForBuild();  // the chart shown again after the save
  EXPECT_EQ(plat().texts(), QStringList{"Special Commission Data Saved.   "});
  EXPECT_EQ(finalised(), 2);
  EXPECT_FALSE(w->CmSave->isEnabled());
}

// The stop comes just as the finalise ends well: the second workstation lets the row go and the
// user stops before the window has heard of the end. The rows stay marked, the window says so
// with the run windows' words and shows the chart as marked, Finalize off.
TEST_F(SavedChartTest, AStopJustAsTheFinaliseEndsSaysItStaysStoredAndShowsTheMarkedChart) {
  ctx().UserGroupCode = "8";
  plat().awaitWork = false;
  for (const Stop stop : {Stop::CancelButton, Stop::EscKey}) {
    SCOPED_TRACE(name(stop));
    db().exec("UPDATE circ_spl_comm SET agent_finalize = 0");
    // No events meanwhile: the window learns of the end only after the stop.
    ASSERT_NO_FATAL_FAILURE(finaliseEndingUnheard());
    QThread::msleep(100);
    stopBy(stop, w->CmCancel, w->CmShow, w);
    w->waitForBuild();
    while (w->isBuilding()) w->waitForBuild();  // the chart shown again
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    EXPECT_FALSE(w->CmSave->isEnabled());
    namespace C = SavedChartCol;
    const ReportSheet& s = w->FBook->sheet();
    QStringList marks;
    for (int r = 6; r <= w->sheetRow(); ++r)
      if (!s.isEmpty(r, C::Code) && !s.text(r, C::Code).startsWith("Total")) marks << s.text(r, C::Finalized);
    EXPECT_EQ(marks, (QStringList{"1", "1"}));
  }
}

// Closing the window just as the finalise ends: the window, deleted on close as the program opens
// it, stays until the save has ended, says that the rows stay marked, and only then goes.
TEST_F(SavedChartTest, ClosingJustAsTheFinaliseEndsSaysItStaysStoredBeforeTheWindowGoes) {
  ctx().UserGroupCode = "8";
  w->setAttribute(Qt::WA_DeleteOnClose);
  const QPointer<QWidget> window(w);
  plat().awaitWork = false;
  // No events meanwhile: the window learns of the end only after the close.
  ASSERT_NO_FATAL_FAILURE(finaliseEndingUnheard());
  stopBy(Stop::CloseWindow, w->CmCancel, w->CmShow, w);
  for (int i = 0; i < 1000 && window; ++i) QTest::qWait(10);
  if (!window) w = nullptr;
  ASSERT_TRUE(window.isNull()) << "the window never closed";
  EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
  EXPECT_EQ(finalised(), 2);
}

// Another workstation edits a row of the chart's period after the chart was shown: this chart's
// edit of that row and its Finalize write nothing over it, say so and show the chart afresh;
// Finalize then marks the period as now shown.
TEST_F(SavedChartTest, AnEditOrFinaliseOverRowsEditedElsewhereSinceTheChartWasShownWritesNothing) {
  ctx().UserGroupCode = "8";
  const auto stored = [&] {
    return queryRows(db(), "SELECT CONCAT_WS('|', agent_code, agent_dr, agent_cr, agent_net_comm, agent_remarks,"
                           " agent_finalize) FROM circ_spl_comm ORDER BY agent_code");
  };
  const auto theirEdit = [&](const char* code) {
    Db other("other_" + suffix);
    connectTo(other, circDb);
    other.exec("UPDATE circ_spl_comm SET agent_dr = 5, agent_net_comm = agent_comm + 5, agent_remarks = 'THEIRS'"
               " WHERE agent_code = ?",
               {code});
  };
  QPointer<frmEditSal> e = periodRowOpened(6);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->TxAgentCode->text(), "A1");
  theirEdit("A1");
  QStringList theirs = stored();
  e->TxAdditions->setValue(Money::parse("100"));
  e->TxRemarks->setText("mine");
  plat().clear();
  e->CmUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
  EXPECT_EQ(stored(), theirs);
  // The chart shown afresh shows their change.
  EXPECT_EQ(w->FBook->sheet().number(6, SavedChartCol::Net), 145);
  delete e;

  // Their edit of A2 after this chart was shown: Finalize marks nothing.
  theirEdit("A2");
  theirs = stored();
  plat().clear();
  w->CmSave->click();
  w->waitForBuild();
  while (w->isBuilding()) w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
  EXPECT_EQ(stored(), theirs);
  EXPECT_EQ(finalised(), 0);
  // Their edit of A2 made while this Finalize waits for the row they hold: nothing marked either.
  plat().awaitWork = false;
  {
    SecondWorkstation other(suffix, circDb);
    ASSERT_NO_FATAL_FAILURE(finaliseHeldBy(other));
    other.holder.exec("UPDATE circ_spl_comm SET agent_cr = 7, agent_remarks = 'HELD' WHERE agent_code = 'A2'");
    other.holder.exec("COMMIT");
    w->waitForBuild();
    while (w->isBuilding()) w->waitForBuild();
  }
  EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
  EXPECT_EQ(db().scalar("SELECT agent_remarks FROM circ_spl_comm WHERE agent_code = 'A2'").toString(), "HELD");
  EXPECT_EQ(finalised(), 0);
  // Shown afresh: Finalize marks the period.
  plat().clear();
  w->CmSave->click();
  w->waitForBuild();
  while (w->isBuilding()) w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"Special Commission Data Saved.   "});
  EXPECT_EQ(finalised(), 2);
}

// The special commission chart windows over the hand-worked period: the proposed period, Show,
// the save with its closing row (all or nothing, never twice), and the backup variant.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QSqlRecord>

#include "support/LongBuild.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Audit.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "pay/SalaryCommissionFixture.h"
#include "pay/core/SalaryCommissionStore.h"
#include "pay/ui/ChartSheet.h"
#include "pay/ui/SalaryChartForms.h"

using namespace circ;
using namespace circ::test;

namespace {

class SalaryChartWindowTest : public SalaryCommissionTest {
 protected:
  QPointer<SalaryChartForm> open(const QString& name) {
    QPointer<SalaryChartForm> w = qobject_cast<SalaryChartForm*>(WindowRegistry::create(name));
    EXPECT_NE(w, nullptr);
    w->show();
    return w;
  }
  void choosePeriod(SalaryChartForm* w) {
    w->DTFrom->setDate(d(5, 28));
    w->DTTo->setDate(d(6, 6));
  }
  QStringList stored(const QString& sql) {
    QStringList out;
    QSqlQuery q = db().query(sql);
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      out << row.join(' ');
    }
    return out;
  }
  SalaryCommissionChart chart() {
    return SalaryCommissionChart::compute(db(), {circDb, "U01", "BRV", d(5, 28), d(6, 6)});
  }
};

}  // namespace

TEST_F(SalaryChartWindowTest, LoadProposesThePeriodAfterTheLastSavedOne) {
  period();
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  EXPECT_EQ(w->windowTitle(), "Special Commission - BRIVO");
  EXPECT_EQ(w->CmShow->text(), "Show - F5");
  EXPECT_EQ(w->CmSave->text(), "Save - F8");
  EXPECT_EQ(w->CmClose->text(), "Close- F9");
  // No closing yet: from tomorrow (the clock says 10-Dec-2012) for a month.
  EXPECT_EQ(w->DTFrom->date(), QDate(2012, 12, 11));
  EXPECT_EQ(w->DTTo->date(), QDate(2013, 1, 10));
  EXPECT_EQ(w->TxPeriod->text(), "11-Dec-2012 To 10-Jan-2013");
  EXPECT_TRUE(w->ChActive->isChecked());
  EXPECT_FALSE(w->ChInactive->isChecked());
  EXPECT_FALSE(w->CmSave->isEnabled());
  EXPECT_EQ(w->FBook->sheet().text(4, SalaryChartCol::SaleCopies), "PO");
  EXPECT_EQ(w->FBook->sheet().columnWidth(SalaryChartCol::SaleCopies), 0);
  EXPECT_EQ(w->FBook->sheet().frozenColumns(), SalaryChartCol::BillDays);
  // The export refuses a chart without agent rows.
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w->close();
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
            " VALUES ('U01', 'BRV', 'SAL', '2021-01-31', '01-Jan-2021 To 31-Jan-2021')");
  w = open("frmrptSalaryBkup");
  EXPECT_EQ(w->TxPeriod->text(), "01-Feb-2021 To 28-Feb-2021");
  // The backup chart hides no column and heads two of them its own way.
  EXPECT_EQ(w->FBook->sheet().text(4, SalaryChartCol::SaleCopies), "Billed");
  EXPECT_EQ(w->FBook->sheet().text(4, SalaryChartCol::CommissionCopies), "Comm ");
  namespace C = SalaryChartCol;
  for (int c : {C::Opening, C::SaleCopies, C::SaleAmount, C::ReturnAmount, C::Collectable, C::Receipts, C::Closing,
                C::AverageSale, C::AverageReturn})
    EXPECT_EQ(w->FBook->sheet().columnWidth(c), 2500) << c;
  // Reached only as an open operation of the main window.
  EXPECT_NE(findOpenOperation("frmrptSalaryBkup"), nullptr);
  EXPECT_EQ(findMenuEntry("mnuSpecialCommChart")->window, "frmrptSalary");
}

TEST_F(SalaryChartWindowTest, ShowFillsTheChartAndSaveWritesRowsAndClosingOnce) {
  period();
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  choosePeriod(w);
  EXPECT_EQ(w->TxPeriod->text(), "28-May-2018 To 06-Jun-2018");
  w->CmShow->click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(w->sheetRow(), 8);
  EXPECT_EQ(s.text(3, 1), "Special Commission Chart From 28-May-2018 To 06-Jun-2018");
  EXPECT_EQ(s.text(6, SalaryChartCol::Code), "A1");
  EXPECT_EQ(s.text(6, SalaryChartCol::Name), "Agent A1,Place A1");
  EXPECT_EQ(s.number(6, SalaryChartCol::Commission), 140);
  EXPECT_EQ(s.number(6, SalaryChartCol::Collectable), 150);
  EXPECT_EQ(s.text(6, SalaryChartCol::Serial), "S1");
  EXPECT_TRUE(s.isEmpty(7, SalaryChartCol::Collectable));   // nothing collectable
  EXPECT_TRUE(s.isEmpty(8, SalaryChartCol::AverageSale));   // no bill days: no averages
  EXPECT_EQ(s.number(8, SalaryChartCol::BillDays), 0);
  EXPECT_TRUE(w->CmSave->isEnabled());
  // A changed choice empties the chart; Save waits for a fresh Show.
  w->ChInactive->click();
  EXPECT_TRUE(s.isEmpty(6, SalaryChartCol::Code));
  EXPECT_FALSE(w->CmSave->isEnabled());
  w->ChInactive->click();
  w->CmShow->click();
  // No keeps everything as it was.
  plat().answer(false);
  w->CmSave->click();
  EXPECT_TRUE(w->CmSave->isEnabled());
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"0"});
  plat().answer(true);
  plat().clear();
  w->CmSave->click();
  EXPECT_EQ(plat().texts(), (QStringList{"Are You Sure You Want To Generate Special Commission Chart ?",
                                         "Special Commission Data Saved.   "}));
  EXPECT_FALSE(w->CmSave->isEnabled());
  // A3 has no bill days: two rows; net commission equals the commission, rate read again.
  EXPECT_EQ(stored("SELECT agent_code, agent_serialno, agent_from_date, agent_to_date, agent_margin, agent_bill_days,"
                   " agent_op_bal, agent_sale_copies, agent_ret_copy, agent_ret_amt, agent_collectable, agent_cl_bal,"
                   " agent_avg_sale, agent_avg_ret, agent_comm_rate, agent_comm, agent_net_comm, agent_comm_copies,"
                   " agent_comm_ret, agent_dr, agent_cr, agent_remarks, agent_finalize, created_by, created_date"
                   " FROM circ_spl_comm ORDER BY agent_code"),
            (QStringList{"A1 S1 2018-05-28 2018-06-06 10 8 150.000 60 10 30.000 150.000 167.500 8.000 1.000 2.500"
                         " 140.000 140.000 70 6 0.000 0.000  0 1 2012-12-10",
                         "A2 S2 2018-05-28 2018-06-06 5 6 0.000 0 5 21.000 0.000 -21.000 0.000 1.000 2.500"
                         " 35.000 35.000 17 1 0.000 0.000  0 1 2012-12-10"}));
  EXPECT_EQ(stored("SELECT entry_date, entry_period, created_date FROM circ_finalize WHERE entry_type = 'SAL'"),
            QStringList{"2018-06-06 28-May-2018 To 06-Jun-2018 2018-06-06"});
  // The same period again: refused, nothing more written.
  w->CmShow->click();
  plat().answer(true);
  plat().clear();
  w->CmSave->click();
  EXPECT_EQ(plat().lastText(), kSalaryPeriodSavedMessage);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"2"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'SAL'"), QStringList{"1"});
  // The next opening proposes the following period, in either window.
  w->close();
  w = open("frmrptSalaryBkup");
  EXPECT_EQ(w->TxPeriod->text(), "07-Jun-2018 To 06-Jul-2018");
}

TEST_F(SalaryChartWindowTest, SaveIsAllOrNothing) {
  period();
  // The closing row fails after the agents' rows went in: none of them stays.
  db().exec("CREATE TRIGGER no_closing BEFORE INSERT ON circ_finalize FOR EACH ROW"
            " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
  EXPECT_THROW(SalaryCommissionStore::save(db(), chart(), 1, QDateTime(d(6, 7), QTime(9, 0))), DbError);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"0"});
  db().exec("DROP TRIGGER no_closing");
  // A chart without agents writes only the closing row.
  db().exec("UPDATE circ_agdetails SET agent_sal_agent = 0");
  EXPECT_EQ(SalaryCommissionStore::save(db(), chart(), 1, QDateTime(d(6, 7), QTime(9, 0))),
            SalaryCommissionStore::Result::Saved);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"0"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'SAL'"), QStringList{"1"});
  // A period that overlaps a saved one is refused too.
  SalaryCommissionChart later = chart();
  later.request.from = d(6, 6);
  later.request.to = d(7, 5);
  EXPECT_EQ(SalaryCommissionStore::save(db(), later, 1, QDateTime(d(6, 7), QTime(9, 0))),
            SalaryCommissionStore::Result::AlreadySaved);
}

TEST_F(SalaryChartWindowTest, ShowRefusedOutsideTheDefaultYearAndWithoutProduct) {
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  choosePeriod(w);
  ctx().FinDefault = false;
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w->sheetRow(), 5);
  EXPECT_FALSE(w->CmSave->isEnabled());
  ctx().FinDefault = true;
  // No product row: the message names the product and nothing can be saved.
  plat().clear();
  w->CmShow->click();
  // (The title row's product name is missing as well, which the name lookup reports.)
  EXPECT_TRUE(plat().lastText().contains("BRV")) << plat().texts().join('|').toStdString();
  EXPECT_FALSE(w->CmSave->isEnabled());
  // No salaried agent: the message, and Save is offered for the closing alone.
  db().exec("INSERT INTO productmaster (product_code, product_name, product_comm_rate) VALUES ('BRV', 'Brivo', 2.5)");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_TRUE(w->CmSave->isEnabled());
}

TEST_F(SalaryChartWindowTest, TheChartIsReadOnAWorkerAndAChoiceChangedMeanwhileDropsIt) {
  period();
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  choosePeriod(w);
  plat().awaitWork = false;
  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  // Nothing to save until the chart is laid.
  EXPECT_FALSE(w->CmSave->isEnabled());
  w->waitForBuild();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(w->sheetRow(), 8);
  EXPECT_EQ(s.text(3, 1), "Special Commission Chart From 28-May-2018 To 06-Jun-2018");
  EXPECT_EQ(s.text(6, SalaryChartCol::Name), "Agent A1,Place A1");
  EXPECT_TRUE(w->CmSave->isEnabled());
  EXPECT_TRUE(plat().texts().isEmpty());
  // A choice changed while the chart is read: the read chart is of the choices left, and is
  // neither laid nor offered for saving.
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  w->ChInactive->click();
  w->waitForBuild();
  EXPECT_FALSE(w->isBuilding());
  EXPECT_TRUE(s.isEmpty(6, SalaryChartCol::Code));
  EXPECT_EQ(w->sheetRow(), 5);
  EXPECT_FALSE(w->CmSave->isEnabled());
  EXPECT_TRUE(plat().texts().isEmpty());
}

// Another workstation's save of the same unit and product, not yet committed: the save waits for
// it while the window stays live; Cancel stops it with nothing stored and Save still to press.
TEST_F(SalaryChartWindowTest, ASaveWaitingForAnotherWorkstationKeepsTheWindowLiveAndCancelStoresNothing) {
  period();
  db().exec("INSERT IGNORE INTO closing_gate (unit_code, product_code, entry_type) VALUES ('U01', 'BRV', 'SAL')");
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  choosePeriod(w);
  w->CmShow->click();
  ASSERT_TRUE(w->CmSave->isEnabled());
  plat().awaitWork = false;
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM closing_gate WHERE unit_code = 'U01' AND product_code = 'BRV'"
                    " AND entry_type = 'SAL' FOR UPDATE");
  plat().clear();
  plat().answer(true);
  w->CmSave->click();
  ASSERT_TRUE(w->isBuilding());
  ASSERT_NE(other.waitingStatement("%closing_gate%LOCK IN SHARE MODE%"), 0);
  other.letTimerFire();
  ASSERT_TRUE(w->isBuilding());
  w->CmCancel->click();
  w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"Are You Sure You Want To Generate Special Commission Chart ?"});
  EXPECT_TRUE(w->CmSave->isEnabled());
  other.holder.exec("ROLLBACK");
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM circ_spl_comm) + (SELECT COUNT(*) FROM circ_finalize"
                   " WHERE entry_type = 'SAL')"),
            QStringList{"0"});
  // Once the other save has ended the same save stores.
  plat().clear();
  plat().answer(true);
  w->CmSave->click();
  w->waitForBuild();
  EXPECT_EQ(plat().texts(), (QStringList{"Are You Sure You Want To Generate Special Commission Chart ?",
                                         "Special Commission Data Saved.   "}));
  EXPECT_FALSE(w->CmSave->isEnabled());
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"2"});
}

// The stop comes just as the save ends well: the other save lets the gate go and the user stops
// before the window has heard of the end. The chart stays stored, the window says so with the
// run windows' words and Save stays off, so no second Save is offered.
TEST_F(SalaryChartWindowTest, AStopJustAsTheSaveEndsSaysItStaysStoredAndLeavesSaveOff) {
  period();
  db().exec("INSERT IGNORE INTO closing_gate (unit_code, product_code, entry_type) VALUES ('U01', 'BRV', 'SAL')");
  plat().awaitWork = false;
  QPointer<SalaryChartForm> w = open("frmrptSalary");
  choosePeriod(w);
  w->CmShow->click();
  w->waitForBuild();
  ASSERT_TRUE(w->CmSave->isEnabled());
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM closing_gate WHERE unit_code = 'U01' AND product_code = 'BRV'"
                    " AND entry_type = 'SAL' FOR UPDATE");
  plat().clear();
  plat().answer(true);
  w->CmSave->click();
  ASSERT_TRUE(w->isBuilding());
  ASSERT_NE(other.waitingStatement("%closing_gate%LOCK IN SHARE MODE%"), 0);
  other.holder.exec("ROLLBACK");
  // No events meanwhile: the window learns of the end only after the stop.
  for (int i = 0; i < 2000 && stored("SELECT COUNT(*) FROM circ_spl_comm") != QStringList{"2"}; ++i)
    QThread::msleep(5);
  ASSERT_EQ(stored("SELECT COUNT(*) FROM circ_spl_comm"), QStringList{"2"});
  QThread::msleep(100);
  stopBy(Stop::CancelButton, w->CmCancel, w->CmShow, w);
  w->waitForBuild();
  EXPECT_EQ(plat().texts(),
            (QStringList{"Are You Sure You Want To Generate Special Commission Chart ?", kRunStoppedAfterStoring}));
  EXPECT_FALSE(w->CmSave->isEnabled());
  delete w;
}

// The chart layout the commission sheets and the bonus form share: the heads over the earlier body,
// a wider sheet kept wide, the leading columns frozen, and the earlier Show's rows emptied or left.
TEST_F(SalaryChartWindowTest, TheChartLayoutPutsItsHeadsOverTheEarlierSheet) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'Brivo')");
  ctx().CurrentUnitName = "Unit One";
  const QList<ReportColumn> columns = {
      {"Code", 1750, false, ""}, {"Bill", 2000, false, "Days"}, {"Op. ", 0, false, "Bal."}, {{}, 3000, false, "Copies"}};
  for (const bool clearBody : {true, false}) {
    SCOPED_TRACE(clearBody);
    ReportSheet s;
    for (int r = 1; r <= 9; ++r)
      for (int c = 1; c <= 6; ++c) s.setText(r, c, QStringLiteral("old %1,%2").arg(r).arg(c));
    s.setNumberFormat({7, 1, 7, 6}, "0.00");
    s.setActiveCell(8, 3);
    layOutChartSheet(s, columns, 2, "Chart ", clearBody);
    EXPECT_EQ(s.columnCount(), 6);
    EXPECT_EQ(s.rowCount(), 9);
    EXPECT_FALSE(s.showGridLines());
    EXPECT_FALSE(s.showRowHeadings());
    EXPECT_FALSE(s.showColumnHeadings());
    EXPECT_EQ(s.frozenRows(), 5);
    EXPECT_EQ(s.frozenColumns(), 2);
    EXPECT_EQ(s.markerColumn(), 0);
    EXPECT_EQ(s.activeRow(), 8);
    EXPECT_EQ(s.activeColumn(), 3);
    EXPECT_EQ(s.rowHeight(1), 500);
    const QStringList titles = {"ZQ - Brivo", "Unit One", "Chart "};
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(s.text(r, 1), titles[r - 1]);
      EXPECT_EQ(s.style(r, 1).font, ReportFonts::title(r));
      EXPECT_EQ(s.text(r, 2), QStringLiteral("old %1,2").arg(r));
    }
    // An empty caption leaves the cell as it stood.
    const QStringList heads[] = {{"Code", "Bill", "Op. ", "old 4,4", "old 4,5"},
                                 {"old 5,1", "Days", "Bal.", "Copies", "old 5,5"}};
    for (int c = 1; c <= 5; ++c) {
      for (int r : {4, 5}) {
        EXPECT_EQ(s.text(r, c), heads[r - 4][c - 1]) << r << "," << c;
        const CellStyle& st = s.style(r, c);
        EXPECT_EQ(st.font == ReportFonts::header(), c <= 4) << r << "," << c;
        EXPECT_EQ(st.fill == SheetColor::LightGrey, c <= 4) << r << "," << c;
        EXPECT_EQ(st.borders, c <= 4 ? EdgeAll : 0) << r << "," << c;
        EXPECT_EQ(st.hAlign, HAlign::General) << r << "," << c;
      }
    }
    const int widths[] = {1750, 2000, 0, 3000, ReportSheet::kDefaultColumnWidth};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(s.columnWidth(c), widths[c - 1]) << c;
    for (int r = 6; r <= 9; ++r)
      for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s.text(r, c), clearBody ? QString() : QStringLiteral("old %1,%2").arg(r).arg(c)) << r << "," << c;
        EXPECT_EQ(s.style(r, c).numberFormat, clearBody || r != 7 ? QString() : QStringLiteral("0.00"));
      }
  }
  // A narrower sheet widens to the columns.
  ReportSheet narrow;
  narrow.setText(7, 2, "old");
  layOutChartSheet(narrow, columns, 0, "Chart ");
  EXPECT_EQ(narrow.columnCount(), 4);
  EXPECT_EQ(narrow.frozenColumns(), 0);
  EXPECT_EQ(narrow.text(7, 2), "");
  EXPECT_EQ(narrow.text(5, 4), "Copies");
}

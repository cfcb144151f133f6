// The shortfall window "Short" with its generation into the daily-bill system, and the older
// collection target window beside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <memory>

#include "ShortFixture.h"
#include "TargetWindowFixture.h"
#include "billing/core/BillPostings.h"
#include "common/core/Names.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "reports/core/ShortGeneration.h"
#include "reports/ui/CollectionTargetForms.h"
#include "common/ui/WorkerRun.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

class ShortWindows : public test::TargetWindowTest<test::ShortTest> {
 protected:
  // The daily-bill system of the test, reached as the installation configures it.
  void dailyBillConfigured() {
    dailyBill = extraSchema("dailybill");
    Config::setValue("database/daily_bill_schema", dailyBill);
    const test::ServerInfo i = test::serverInfo();
    Config::setValue("daily_bill/server", i.host);
    Config::setValue("daily_bill/port", i.port);
    Config::setValue("daily_bill/user", i.user);
    Config::setValue("daily_bill/password", i.password);
  }
  QStringList outsideRows() {
    return test::storedValues(db(), "SELECT CONCAT_WS(' ', unit_code, pdt_code, os_from_date, os_agent_code,"
                                    " os_agent_slno, os_short) FROM " + qualified(dailyBill, "qrx_outstanding") +
                                        " ORDER BY os_agent_code");
  }
  static void generate(frmShort& w) {
    w.CmGenerateShort->click();
    for (int i = 0; i < 3000 && w.isGenerating(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w.isGenerating());
  }
  // A second workstation inserting, uncommitted, a short of the month Generate Short writes: the
  // write waits for its row.
  static void holdAShortOfTheMonth(test::SecondWorkstation& other) {
    other.holder.exec("START TRANSACTION");
    other.holder.exec("INSERT INTO qrx_outstanding (unit_code, pdt_code, issue_code, os_from_date, os_to_date,"
                      " os_agent_code) VALUES ('U01', 'ZAV', 'X', '2012-05-01', '2012-05-31', 'A1')");
  }
  // April's shortfall shown, then Generate Short pressed without waiting for it.
  void showAprilAndGenerate(frmShort& w) {
    april(w);
    w.CmShow->click();
    w.waitForBuild();
    plat().clear();
    w.CmGenerateShort->click();
  }
  static void key(QWidget* to, Qt::Key k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }
  QString dailyBill;
};

}  // namespace

TEST_F(ShortWindows, ShowListsTheShortsByCategoryWithoutTotals) {
  auto w = open<frmShort>();
  EXPECT_EQ(w->windowTitle(), "Short");
  EXPECT_EQ(w->Label15->text(), "Collection Target");
  EXPECT_EQ(w->CmGenerateShort->text(), "Generate Short");
  EXPECT_EQ(QApplication::focusWidget(), w->CmGenerateShort);
  EXPECT_EQ(w->Panel->CbCategory->count(), 4);
  EXPECT_TRUE(w->CmSwitch);
  EXPECT_FALSE(w->OpSwitch);
  EXPECT_EQ(w->Panel->TxUnitCode->text(), "U01");
  EXPECT_TRUE(w->TxPeriod->isReadOnly() && w->Panel->TxGroup->isReadOnly()) << "filled by their lookups only";
  april(*w);
  w->Panel->CbCategory->setCurrentIndex(0);
  w->CmShow->click();
  EXPECT_EQ(codeColumn(*w, 6, 13), QStringList({"Alpha", "A1", "A2", "Sub Total", "", "Beta", "A4", ""}));
  const TargetColumns& k = w->columns();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.number(7, k.shortAmt), 750);
  EXPECT_EQ(s.number(7, k.target), 1450);
  EXPECT_TRUE(s.isEmpty(7, k.cash)) << "no collections of the month";
  EXPECT_EQ(s.number(12, k.arrear), -200);
  EXPECT_GT(w->rowCounter(), 5);
  // A refused target date stops Show before the report is built.
  w->Panel->DtTargetFrom->setDate(QDate(2012, 5, 1));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"From Date Cannot be Greater than To Date.   "});
  EXPECT_TRUE(s.isEmpty(6, 2));
  EXPECT_FALSE(w->reportShown());
}

TEST_F(ShortWindows, GenerateShortWritesTheShownReportAndAsksBeforeReplacing) {
  dailyBillConfigured();
  dishonour("A2", "2012-04-12", "350");  // a short of 300
  auto w = open<frmShort>();
  // Nothing shown: nothing written.
  plat().clear();
  generate(*w);
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(plat().messages[0].icon, Icon::None);
  EXPECT_TRUE(outsideRows().isEmpty());

  april(*w);
  w->CmShow->click();
  plat().clear();
  plat().awaitWork = false;  // the window is watched while it writes
  w->CmGenerateShort->click();
  // The window is locked while the shorts are written: no Show, no new layout; only the bar and
  // Cancel stay live.
  EXPECT_TRUE(w->isGenerating());
  EXPECT_FALSE(w->Panel->isEnabled());
  EXPECT_FALSE(w->CmShow->isEnabled());
  EXPECT_TRUE(w->CmCancel->isEnabled());
  key(w->FBook, Qt::Key_F5);
  key(w->FBook, Qt::Key_F9);
  EXPECT_TRUE(w->isVisible());
  for (int i = 0; i < 3000 && w->isGenerating(); ++i) QTest::qWait(10);
  plat().awaitWork = true;
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(w->windowTitle(), "Short") << "the caption restored";
  EXPECT_TRUE(w->Panel->isEnabled());
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV 2012-05-01 A1 SA1 750.00", "U01 ZAV 2012-05-01 A2 SA2 300.00"}));

  // A second run asks; No writes nothing.
  dishonour("A1", "2012-04-20", "50");
  w->CmShow->click();
  plat().clear();
  plat().answer(false);
  generate(*w);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(plat().messages[0].text, kReplaceShortsQuestion);
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV 2012-05-01 A1 SA1 750.00", "U01 ZAV 2012-05-01 A2 SA2 300.00"}));
  // Yes replaces the month's rows.
  plat().clear();
  plat().answer(true);
  generate(*w);
  EXPECT_EQ(plat().texts(), QStringList({kReplaceShortsQuestion, "Completed"}));
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV 2012-05-01 A1 SA1 800.00", "U01 ZAV 2012-05-01 A2 SA2 300.00"}));

  // A new layout clears the report: nothing is written.
  w->Panel->DtTargetFrom->setDate(QDate(2012, 3, 1));
  plat().clear();
  generate(*w);
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});

  // Closing the window while it replaces the rows stops the run: the month's rows are the old
  // ones and nothing is said, or, when the stop came once the commit had gone through, the new
  // ones and that is said; never a part of either.
  const QStringList before = outsideRows();
  dishonour("A2", "2012-04-21", "100");
  april(*w);
  w->CmShow->click();
  plat().clear();
  plat().answer(true);
  plat().awaitWork = false;
  w->CmGenerateShort->click();
  ASSERT_TRUE(w->isGenerating());
  EXPECT_FALSE(w->close()) << "open until the run has stopped";
  // The window closes on a later turn of the event loop than the run's end.
  for (int i = 0; i < 3000 && (w->isGenerating() || w->isVisible()); ++i) QTest::qWait(10);
  ASSERT_FALSE(w->isGenerating());
  EXPECT_FALSE(w->isVisible()) << "closed once the run had stopped";
  const QStringList after = outsideRows();
  const QStringList replaced = {"U01 ZAV 2012-05-01 A1 SA1 800.00", "U01 ZAV 2012-05-01 A2 SA2 400.00"};
  if (after == before) EXPECT_FALSE(plat().texts().contains(kRunStoppedAfterStoring));
  else EXPECT_EQ(std::make_pair(after, plat().texts().last()), std::make_pair(replaced, kRunStoppedAfterStoring));
  EXPECT_FALSE(plat().texts().contains("Completed"));
}

// A second workstation holds what a step of Generate Short needs on the daily-bill server: the
// table itself (the count waits) or a row of the month it is about to insert (the write waits).
// The window stays live and shows the step; Cancel, Esc or closing it stop the statement there
// within moments, and nothing is stored or said.
TEST_F(ShortWindows, AGenerationHeldOnTheDailyBillServerStopsOnCancelEscOrCloseWithNothingStored) {
  dailyBillConfigured();
  dishonour("A2", "2012-04-12", "350");
  plat().awaitWork = false;
  struct Step {
    const char* name;
    const char* statement;  // what waits, as the server lists it
    QString caption;        // the window's caption meanwhile
  };
  const Step steps[] = {{"count", "%COUNT(*)%qrx_outstanding%", "Short - Shorts in the daily-bill system"},
                        {"write", "INSERT%qrx_outstanding%", "Short - Writing 2 shorts"}};
  for (const Step& step : steps) {
    for (const test::Stop stop : test::kStops) {
      SCOPED_TRACE(std::string(step.name) + " " + test::name(stop));
      test::SecondWorkstation other(suffix, dailyBill);
      if (step.name == std::string("count")) {
        other.holder.exec("LOCK TABLES qrx_outstanding WRITE");
      } else {
        holdAShortOfTheMonth(other);
      }
      auto w = open<frmShort>();
      showAprilAndGenerate(*w);
      const int waiting = other.waitingStatement(step.statement);
      ASSERT_NE(waiting, 0) << "the step never waited";
      other.letTimerFire();
      EXPECT_TRUE(w->isGenerating());
      EXPECT_TRUE(w->PbBuild->isVisible());
      EXPECT_TRUE(w->CmCancel->isVisible() && w->CmCancel->isEnabled());
      EXPECT_EQ(w->windowTitle(), step.caption);
      EXPECT_FALSE(w->Panel->isEnabled());

      test::stopBy(stop, w->CmCancel, w->FBook, w.get());
      // Within moments, not once the server's lock wait (20 s) has run out; a closed window goes
      // on a later turn of the event loop than the run's end.
      const bool closes = stop == test::Stop::CloseWindow;
      for (int i = 0; i < 800 && (w->isGenerating() || (closes && w->isVisible())); ++i) QTest::qWait(10);
      EXPECT_FALSE(w->isGenerating());
      EXPECT_FALSE(w->isBuilding());
      EXPECT_EQ(other.holder.scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE id = ? AND info LIKE ?",
                                    {waiting, step.statement}).toInt(), 0)
          << "the statement was left waiting on the daily-bill server";
      EXPECT_EQ(w->isVisible(), stop != test::Stop::CloseWindow);
      if (stop != test::Stop::CloseWindow) {
        EXPECT_TRUE(w->Panel->isEnabled());
        EXPECT_FALSE(w->PbBuild->isVisible());
        EXPECT_EQ(w->windowTitle(), "Short");
      }
      EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
      other.holder.exec(step.name == std::string("count") ? "UNLOCK TABLES" : "ROLLBACK");
      EXPECT_TRUE(outsideRows().isEmpty());
    }
  }
}

// A stop that comes once the daily-bill commit has gone through does not undo it: the window says
// that what was done stays stored, and the rows are there whole.
TEST_F(ShortWindows, AStopOnceTheShortsAreCommittedSaysTheyStayStored) {
  dailyBillConfigured();
  dishonour("A2", "2012-04-12", "350");
  plat().awaitWork = false;
  // The write waits for a row of the month a second workstation is inserting; once it is let
  // go, the window's thread handles nothing until the rows are stored, so the run has not ended.
  test::SecondWorkstation other(suffix, dailyBill);
  holdAShortOfTheMonth(other);
  auto w = open<frmShort>();
  showAprilAndGenerate(*w);
  ASSERT_NE(other.waitingStatement("INSERT%qrx_outstanding%"), 0);
  other.holder.exec("ROLLBACK");
  for (int i = 0; i < 3000 && outsideRows().size() < 2; ++i) QThread::msleep(5);
  ASSERT_EQ(outsideRows().size(), 2);
  ASSERT_TRUE(w->isBuilding());
  w->CmCancel->click();
  for (int i = 0; i < 800 && w->isGenerating(); ++i) QTest::qWait(10);
  EXPECT_FALSE(w->isGenerating());
  EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV 2012-05-01 A1 SA1 750.00", "U01 ZAV 2012-05-01 A2 SA2 300.00"}));
  EXPECT_TRUE(w->Panel->isEnabled());
  EXPECT_EQ(w->windowTitle(), "Short");
}

TEST_F(ShortWindows, AFailureIsToldAndNothingIsWritten) {
  auto w = open<frmShort>();
  april(*w);
  w->CmShow->click();
  plat().clear();
  generate(*w);  // the daily-bill server is not configured
  EXPECT_EQ(plat().texts(), QStringList{kNoDailyBillServerMessage + "\n" + kNothingWrittenText});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(w->Panel->isEnabled());
  EXPECT_EQ(w->windowTitle(), "Short");

  // Configured, but the daily-bill server refuses the login: its reason, and that nothing was
  // written, which is so.
  dailyBillConfigured();
  Config::setValue("daily_bill/password", QStringLiteral("not-the-password"));
  plat().clear();
  generate(*w);
  ASSERT_EQ(plat().texts().size(), 1) << plat().texts().join("|").toStdString();
  EXPECT_TRUE(plat().texts()[0].endsWith("\n" + kNothingWrittenText)) << plat().texts()[0].toStdString();
  EXPECT_NE(plat().texts()[0], "\n" + kNothingWrittenText) << "the reason is said";
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(outsideRows().isEmpty());
  EXPECT_TRUE(w->Panel->isEnabled());
  EXPECT_FALSE(w->isGenerating());
}

TEST_F(ShortWindows, TheFunctionKeysWorkFromAnyControlWithThePanelHidden) {
  for (bool older : {false, true}) {
    SCOPED_TRACE(older);
    std::unique_ptr<CollectionTargetForm> w;
    if (older) w = open<frmrptCollectionTarget_Backup>();
    else w = open<frmShort>();
    w->CmShowPannel->click();
    EXPECT_FALSE(w->Panel->isVisible());
    EXPECT_EQ(w->CmShowPannel->text(), "Show Control Pannel");
    plat().clear();
    key(w->Panel->TxNMShortTo, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{"Please Select The Billing Period.   "});
    plat().clear();
    key(w->CmShowPannel, Qt::Key_F11);
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
    key(w->Panel->TxUnitCode, Qt::Key_F9);
    EXPECT_FALSE(w->isVisible());
  }
}

TEST_F(ShortWindows, TheOlderWindowShowsTheBackupReportOfItsPanel) {
  auto w = open<frmrptCollectionTarget_Backup>();
  EXPECT_EQ(w->windowTitle(), "Collection Target");
  EXPECT_EQ(QApplication::focusWidget(), w->TxPeriod);
  EXPECT_EQ(w->Panel->CbCategory->count(), 2);
  EXPECT_TRUE(w->TxPeriod->isReadOnly() && w->Panel->TxGroup->isReadOnly());
  april(*w);
  w->Panel->CbCategory->setCurrentIndex(0);
  w->CmShow->click();
  // The same sheet as the backup report of the same inputs, cell by cell.
  TargetParams p = params(TargetVariant::Backup);
  p.category = TargetCategory::Promoter;
  ReportSheet expected;
  ASSERT_TRUE(drawTargetHeadings(expected, p.targetFrom, p.targetTo, ProductName("ZAV"),
                                 UnitName(WorkingYear::current(), "U01"), nullptr));
  writeTargetReport(expected, run(p));
  const ReportSheet& s = w->FBook->sheet();
  ASSERT_EQ(s.rowCount(), expected.rowCount());
  ASSERT_EQ(s.columnCount(), expected.columnCount());
  for (int r = 1; r <= s.rowCount(); ++r)
    for (int c = 1; c <= s.columnCount() + 1; ++c) EXPECT_EQ(s.text(r, c), expected.text(r, c)) << r << "," << c;
  EXPECT_EQ(s.text(20, 2), "TOTAL");

  // "Up To" bounds the month's collections: to 15 May the dishonour of the 31st and the cheque of
  // the 20th drop out.
  w->Panel->DtTargetUpto->setDate(QDate(2012, 5, 15));
  w->CmShow->click();
  const TargetAgent* a1 = agent(w->report(), "A1");
  ASSERT_TRUE(a1);
  EXPECT_EQ(opt(a1->disChq), "-");
  EXPECT_EQ(opt(a1->pdChq), "100") << "the card receipt of the 3rd";
  // "Old Arrear" limits nothing.
  w->Panel->OpOldArrear->setChecked(true);
  w->Panel->TxOldArrearFrom->setValue(Money::parse("1"));
  w->Panel->TxOldArrearTo->setValue(Money::parse("2"));
  w->CmShow->click();
  EXPECT_EQ(codes(w->report()), QStringList({"A1", "A2", "A4"}));
}

TEST_F(ShortWindows, TheBillingDatesAndTheTargetToDateShowOnlyInTheLiveWindow) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<CollectionTargetForm> w;
    if (kind == 0) w = open<frmShort>();
    else if (kind == 1) w = open<frmrptCollectionTarget_Backup>();
    else w = open<frmrptCollectionTarget>();
    const bool shown = kind == 2;
    EXPECT_EQ(w->DTFrom->isVisible(), shown);
    EXPECT_EQ(w->DTTo->isVisible(), shown);
    EXPECT_EQ(w->Panel->DtTargetTo->isVisible(), shown);
    EXPECT_TRUE(w->Panel->DtTargetFrom->isVisible() && w->Panel->DtTargetUpto->isVisible());
    // Out of sight, the period still sets them and the report reads them.
    w->Period->apply({QDate(2012, 4, 30), "01-Apr-2012 To 30-Apr-2012"});
    EXPECT_EQ(w->DTFrom->date(), QDate(2012, 4, 1));
    EXPECT_EQ(w->DTTo->date(), QDate(2012, 4, 30));
    EXPECT_EQ(w->Panel->DtTargetTo->date(), QDate(2012, 4, 30));
    w->Panel->DtTargetFrom->setDate(QDate(2012, 2, 1));
    w->CmShow->click();
    EXPECT_EQ(w->FBook->sheet().text(4, w->columns().clBal), "Apr - 12");
    EXPECT_EQ(codes(w->report()), QStringList({"A1", "A2", "A4"}));
  }
}

TEST_F(ShortWindows, TheEveningPapersPeriodIsItsClosingWeek) {
  ctx().ProductCode = "BRV";
  for (bool older : {false, true}) {
    std::unique_ptr<CollectionTargetForm> w;
    if (older) w = open<frmrptCollectionTarget_Backup>();
    else w = open<frmShort>();
    w->Period->apply({QDate(2013, 4, 14), "08-Apr-2013 To 14-Apr-2013"});
    EXPECT_EQ(w->DTFrom->date(), QDate(2013, 4, 8)) << older;
    EXPECT_EQ(w->DTTo->date(), QDate(2013, 4, 14)) << older;
    EXPECT_EQ(w->Panel->DtTargetTo->date(), QDate(2013, 4, 14)) << older;
    EXPECT_EQ(w->Panel->DtTargetUpto->date(), QDate(2013, 5, 31)) << older;
  }
  ctx().ProductCode = "ZAV";
  auto w = open<frmShort>();
  w->Period->apply({QDate(2012, 11, 30), "01-Nov-2012 To 30-Nov-2012"});
  EXPECT_EQ(w->DTFrom->date(), QDate(2012, 11, 1));
  EXPECT_EQ(w->Panel->DtTargetUpto->date(), QDate(2012, 12, 31));
}

// Tab walks the older window in the office's order; the shortfall window starts at Generate
// Short with the panel button next.
TEST_F(ShortWindows, TabWalksTheControlsInTheOfficesOrder) {
  const QStringList older{
      "TxPeriod",        "DtTargetFrom",    "DtTargetUpto",    "ChActive",          "ChInactive",      "TxPrevShortFrom",
      "TxPrevShortTo",   "TxCurrShortFrom", "TxCurrShortTo",   "TxArrearShortFrom", "TxArrearShortTo", "TxOldArrearFrom",
      "TxOldArrearTo",   "TxTargetShortFrom", "TxTargetShortTo", "TxNMShortFrom",   "TxNMShortTo",     "CbCategory",
      "TxCategoryCode",  "TxCategoryName",  "TxCharacterFilter", "CmShow",          "CmExport",        "CmClose",
      "FBook",           "CmShowPannel",    "TxUnitCode",      "TxUnitName",        "ChZero",          "CbChar",
      "OpPrevShort",     "OpCurrShort",     "OpArrearShort",   "OpOldArrear",       "OpTargetShort",   "OpNMShort",
      "TxGroup",         "ChkYq",           "ChkSpons",        "OpSwitch",          "OptFull",         "OptAvoidFlagged",
      "OptFlagged"};
  auto w = open<frmrptCollectionTarget_Backup>();
  QWidget* start = w->findChild<QWidget*>("TxPeriod");
  ASSERT_TRUE(start);
  EXPECT_EQ(test::tabChain(start, older), older);

  auto s = open<frmShort>();
  EXPECT_EQ(test::tabChain(s->CmGenerateShort, {"CmGenerateShort", "CmShowPannel"}),
            QStringList({"CmGenerateShort", "CmShowPannel"}));
}

// The union and shakha report windows: unit and union boxes with their lookups, Show, Export,
// Print and the drill-down into the master windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QtTest/QTest>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/OrganisationReportForms.h"
#include "masters/ui/RegisterForms.h"
#include "RegisterFixture.h"
#include "support/LongBuild.h"

using namespace circ;
using test::retype;

namespace {

class OrganisationReportWindowTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    addOrganisation();
    admin().exec("INSERT INTO " + ident(masterDb) + ".unitaccess (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02')");
    Config::setValue("print/spooler", "true");
    plat().acceptSuggested = true;
  }
  void TearDown() override {
    for (const char* name : {"frmrptUnion", "frmrptShakha", "frmUnionMaster", "frmShakhaMasterNew"})
      while (QWidget* w = openWindowNamed(name)) delete w;
    RegisterTest::TearDown();
  }
  template <class W>
  W* open(const char* name) {
    return static_cast<W*>(WindowRegistry::open(name));
  }
};

TEST_F(OrganisationReportWindowTest, TheUnionReportShowsExportsAndOpensAUnion) {
  auto* w = open<frmrptUnion>("frmrptUnion");
  ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(2, 1), "ALL UNITS") << "laid out before the unit boxes are filled";
  EXPECT_EQ(w->TxUnitCode->text(), "U01");
  EXPECT_EQ(w->TxUnitName->text(), "Test Unit");
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});

  w->CmShow->click();
  EXPECT_EQ(s.text(2, 1), "Test Unit");
  EXPECT_EQ(w->currentRow(), 10);
  EXPECT_EQ(s.text(7, 4), "Beta Union");
  plat().clear();
  w->CmExport->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested.left(29), "UnionReport as on 10-Dec-2012");

  w->drillDown(7);
  auto* m = static_cast<RegisterMasterForm*>(openWindowNamed("frmUnionMaster"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->TxCode->text(), "UN-A");
  EXPECT_EQ(m->box("TxName")->text(), "Beta Union");
  EXPECT_EQ(m->state(), EntryForm::State::Browse);
  w->drillDown(5);  // the unit heading hands over nothing
  EXPECT_EQ(m->TxCode->text(), "UN-A");
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());

  // Delete empties both unit boxes: all units, and the title says so.
  QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxUnitName->text(), "");
  w->CmShow->click();
  EXPECT_EQ(s.text(2, 1), "ALL UNITS");
  EXPECT_EQ(w->currentRow(), 14);
  w->CmPrint->click();
  EXPECT_TRUE(QFileInfo::exists(QDir(Config::dataFolder()).filePath("rpt.prn")));

  // F1: the user's units; the box takes the chosen unit.
  test::MastersTest::pickNext("Second");
  QTest::keyClick(w->TxUnitCode, Qt::Key_F1);
  EXPECT_EQ(w->TxUnitCode->text(), "U02");
  EXPECT_EQ(w->TxUnitName->text(), "Second Unit");
}

TEST_F(OrganisationReportWindowTest, TheShakhaReportFollowsItsUnitAndUnionBoxes) {
  auto* w = open<frmrptShakha>("frmrptShakha");
  ReportSheet& s = w->FBook->sheet();
  test::MastersTest::pickNext("Beta");
  QTest::keyClick(w->TxUnion, Qt::Key_F1);
  EXPECT_EQ(w->TxUnion->text(), "UN-A");
  EXPECT_EQ(w->TxUnionName->text(), "Beta Union");
  w->CmShow->click();
  EXPECT_EQ(w->currentRow(), 10);
  EXPECT_EQ(s.text(6, 4), "Ambalam");
  EXPECT_EQ(s.text(7, 4), "Kanal");
  EXPECT_EQ(s.text(8, 3), "Total");

  // A unit typed by hand empties its name and the union chosen.
  retype(w->TxUnitCode, "U02");
  EXPECT_EQ(w->TxUnitName->text(), "");
  EXPECT_EQ(w->TxUnion->text(), "");
  w->CmShow->click();
  EXPECT_EQ(s.text(6, 4), "Dhara");
  EXPECT_EQ(s.text(2, 1), "");

  // The drill-down opens the shakha of the working unit; a Total row hands over nothing.
  retype(w->TxUnitCode, "U01");
  w->CmShow->click();
  w->drillDown(6);
  auto* m = static_cast<RegisterMasterForm*>(openWindowNamed("frmShakhaMasterNew"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->TxCode->text(), "SK2");
  EXPECT_EQ(m->box("TxUnionName")->text(), "Beta Union");
  w->drillDown(9);
  EXPECT_EQ(m->TxCode->text(), "SK2");
  w->CmPrint->click();
  EXPECT_TRUE(QFileInfo::exists(QDir(Config::dataFolder()).filePath("rpt.prn")));
}

// Show reads the rows off the window's thread: while the read waits for a table a second
// workstation holds locked, the window's timer keeps firing; Cancel, Esc or closing stops it and
// the sheet stays as laid out, with no word. Let go, the same Show writes the rows.
TEST_F(OrganisationReportWindowTest, ShowReadsOffTheWindowsThreadAndAStopLeavesTheLaidOutSheet) {
  plat().awaitWork = false;
  test::SecondWorkstation second(suffix, circDb);
  Db& holder = second.holder;
  struct Case {
    const char* window;
    int lastRow;
  } cases[] = {{"frmrptUnion", 10}, {"frmrptShakha", 11}};
  for (const Case& c : cases)
    for (const test::Stop stop : test::kStops) {
      SCOPED_TRACE(std::string(c.window) + ", " + test::name(stop));
      plat().clear();
      holder.exec("LOCK TABLES circ_shakhamaster WRITE");
      auto* w = open<OrganisationReportForm>(c.window);
      w->CmShow->click();
      ASSERT_TRUE(w->isBuilding());
      bool waiting = false;
      for (int i = 0; i < 600 && !waiting; ++i) {
        QTest::qWait(5);
        // This test's own schema: other tests share the server.
        waiting = db().scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE db = ?"
                              " AND state LIKE 'Waiting for table%' AND info LIKE '%circ_shakhamaster%'",
                              {circDb})
                      .toInt() > 0;
      }
      ASSERT_TRUE(waiting);
      second.letTimerFire();
      ASSERT_TRUE(w->isBuilding());
      switch (stop) {
        case test::Stop::CancelButton: w->CmCancel->click(); break;
        case test::Stop::EscKey: QTest::keyClick(w->CmShow, Qt::Key_Escape); break;
        case test::Stop::CloseWindow: w->close(); break;
      }
      w->waitForBuild();
      holder.exec("UNLOCK TABLES");
      EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
      EXPECT_EQ(w->currentRow(), 4);
      EXPECT_EQ(w->FBook->sheet().text(7, 4), "");
      EXPECT_EQ(w->isVisible(), stop != test::Stop::CloseWindow);
      if (stop != test::Stop::CloseWindow) {
        w->CmShow->click();
        w->waitForBuild();
        EXPECT_EQ(w->currentRow(), c.lastRow);
      }
      delete w;
    }
}

}  // namespace

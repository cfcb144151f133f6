// The start list: approved orders by start state with their subscriber and agent, the summary
// per canvassed date and canvasser, and the hand-over to the start window.
#include <gtest/gtest.h>

#include <QTest>

#include "OtherSalesFixture.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ui/frmOSActivate.h"
#include "othersales/ui/frmOSStartCopy.h"
#include "othersales/ui/frmCRMApproval.h"
#include "support/LookupAnswer.h"
#include "support/WorkbookReadBack.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

class StartList : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    addEntry("JX1", "jx_crm_flag = 1");
    addEntry("JX2", "jx_crm_flag = 1, jx_start_flag = 1, jx_copies = 0, jx_can_date = '2012-11-21'");
    addEntry("JX3", "jx_crm_flag = 0");
    addEntry("JX4", "jx_crm_flag = 1, jx_cancel_flag = 1");
    addEntry("JX5", "jx_crm_flag = 1, jx_pdt_code = 'BRV'");
    w = static_cast<frmOSStartCopy*>(WindowRegistry::open("frmOSStartCopy"));
  }
  void TearDown() override {
    for (const char* n : {"frmOSStartCopy", "frmOSActivate"})
      while (QWidget* x = openWindowNamed(n)) delete x;
    OtherSalesFixture::TearDown();
  }
  QStringList cells(ReportSheetView* v, int r, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << v->sheet().text(r, c);
    return out;
  }
  frmOSStartCopy* w = nullptr;
};

TEST_F(StartList, ListsApprovedOrdersByStartState) {
  EXPECT_EQ(w->windowTitle(), "Other Sales - Activate");
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  struct Case {
    QRadioButton* option;
    QStringList codes;
  } cases[] = {{w->OpPending, {"JX1"}}, {w->OpStarted, {"JX2"}}, {w->OpAll, {"JX1", "JX2"}}};
  for (const Case& c : cases) {
    c.option->click();
    QStringList codes;
    for (int r = 5; !w->FbScheme->sheet().text(r, 3).isEmpty(); ++r) codes << w->FbScheme->sheet().text(r, 3);
    EXPECT_EQ(codes, c.codes) << c.option->text().toStdString();
  }
  // Approved: no start date; started without copies: its start date and "Paused".
  EXPECT_EQ(cells(w->FbScheme, 5, 2, 4), (QStringList{"OTHER SALES 53", "JX1", "APPROVED"}));
  EXPECT_EQ(cells(w->FbScheme, 5, 10, 15), (QStringList{"5", "", "A1", "AGENT ONE", "Live", "SUB1"}));
  EXPECT_EQ(cells(w->FbScheme, 6, 4, 4), QStringList{"BILLED"});
  EXPECT_EQ(cells(w->FbScheme, 6, 10, 11), (QStringList{"0", "01-Dec-2012"}));
  EXPECT_EQ(cells(w->FbScheme, 6, 14, 14), QStringList{"Paused"});
  // The summary: one canvasser on two dates, each with its total, then the grand total.
  EXPECT_EQ(cells(w->FBSummary, 5, CanvassSummaryCol::SlNo, CanvassSummaryCol::Count), (QStringList{"1", "20-Nov-2012", "AGENT ONE", "1"}));
  EXPECT_EQ(cells(w->FBSummary, 6, CanvassSummaryCol::CanvassedDate, CanvassSummaryCol::Count), (QStringList{"Total", "", "1"}));
  EXPECT_EQ(cells(w->FBSummary, 11, CanvassSummaryCol::CanvassedDate, CanvassSummaryCol::Count), (QStringList{"Grand Total", "", "2"}));
}

// Neither sheet keeps row markers, so no real column is taken for the hidden marker column: the
// summary's Count goes out shown, and the approval list's last field, its Type, is shown.
TEST_F(StartList, TheLastColumnsAreShownAndExported) {
  w->OpAll->click();
  w->SSTab1->setCurrentIndex(1);
  plat().clear();
  plat().acceptSuggested = true;
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.values.value(ReportSheet::columnName(CanvassSummaryCol::Count) + "5"), "1");
  EXPECT_FALSE(back.columnHidden(CanvassSummaryCol::Count));

  frmCRMApproval approval;
  const ReportSheet& list = approval.FbScheme->sheet();
  EXPECT_EQ(list.text(4, list.columnCount()), "Type");
  EXPECT_EQ(list.shownColumnCount(), list.columnCount());
  EXPECT_FALSE(list.isMarkerColumn(list.columnCount()));
}

// Both sheets are read on a worker with the year handed in and written, the list first, once read.
TEST_F(StartList, BothSheetsAreReadOnAWorker) {
  plat().awaitWork = false;
  w->OpAll->click();
  ASSERT_TRUE(w->isBuilding());
  EXPECT_TRUE(w->FbScheme->sheet().text(5, 3).isEmpty());
  w->waitForBuild();
  EXPECT_EQ(cells(w->FbScheme, 5, 2, 4), (QStringList{"OTHER SALES 53", "JX1", "APPROVED"}));
  EXPECT_EQ(cells(w->FbScheme, 6, 3, 4), (QStringList{"JX2", "BILLED"}));
  EXPECT_EQ(cells(w->FBSummary, 5, CanvassSummaryCol::SlNo, CanvassSummaryCol::Count), (QStringList{"1", "20-Nov-2012", "AGENT ONE", "1"}));
  EXPECT_EQ(cells(w->FBSummary, 11, CanvassSummaryCol::CanvassedDate, CanvassSummaryCol::Count), (QStringList{"Grand Total", "", "2"}));
  // F5 reads the list alone on the worker too.
  w->OpPending->setChecked(true);
  QTest::keyClick(w->TxSchemeCode, Qt::Key_F5);
  ASSERT_TRUE(w->isBuilding());
  w->waitForBuild();
  EXPECT_EQ(cells(w->FbScheme, 5, 3, 3), QStringList{"JX1"});
  EXPECT_EQ(cells(w->FbScheme, 6, 3, 3), QStringList{""});
  EXPECT_EQ(cells(w->FBSummary, 11, CanvassSummaryCol::CanvassedDate, CanvassSummaryCol::Count), (QStringList{"Grand Total", "", "2"}));
}

TEST_F(StartList, ADoubleClickOpensTheOrderInTheStartWindow) {
  w->OpAll->click();
  emit w->FbScheme->cellDoubleClicked(6, 3);
  auto* a = static_cast<frmOSActivate*>(openWindowNamed("frmOSActivate"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->TxJXCode->text(), "JX2");
  EXPECT_FALSE(a->CmStart->isEnabled()) << "a started order";
  emit w->FbScheme->cellDoubleClicked(5, 3);
  EXPECT_EQ(a->TxJXCode->text(), "JX1");
  EXPECT_TRUE(a->CmStart->isEnabled());
}

// The subscriber lookup heads its name column "Agent Name"; a staff canvasser's department is
// its name, and nothing when the employee's department has no row.
TEST_F(StartList, TheSubscriberLookupAndTheCanvassersDepartment) {
  const ShownLookup shown = pressF1(w->TxSubscriberCode, "FIRST");
  EXPECT_EQ(shown.title, "Subscriber");
  EXPECT_EQ(shown.headers.mid(0, 3), (QStringList{"Code", "Agent Name", "Address"}));
  EXPECT_EQ(w->TxSubscriberCode->text(), "SUB1");

  w->TxSubscriberCode->clear();
  db().exec("UPDATE circ_jx SET jx_can_by = 4, jx_can_code = 'E1' WHERE jx_code = 'JX1'");
  db().exec("UPDATE circ_jx SET jx_can_by = 4, jx_can_code = 'E2' WHERE jx_code = 'JX2'");
  w->OpAll->click();
  EXPECT_EQ(cells(w->FbScheme, 5, 3, 3), QStringList{"JX1"});
  EXPECT_EQ(cells(w->FbScheme, 5, 18, 18), QStringList{"CIRCULATION"});
  EXPECT_EQ(cells(w->FbScheme, 6, 18, 18), QStringList{""});
}

}  // namespace
}  // namespace circ::test

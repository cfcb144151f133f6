// The call centre's list: status words and code colours by decision, the status and type
// options, the other-unit subscriber named by the code, the summary per date and canvasser, and
// the hand-over to the approval window.
#include <gtest/gtest.h>

#include "OtherSalesFixture.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/ui/frmCRMApproval.h"
#include "othersales/ui/frmOSCRMApprove.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

// SetUp stores eight entries that cover undecided, approved, rejected and pending, started and not
// started, with and without copies. The tests take their rows and counts from these entries, so
// adding or changing one moves the row numbers, the seven listed codes and the grand total of 7.
class CallCentreListTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'MORNING')");
    db().exec("INSERT INTO " + qualified(masterDb, "userdetails") + " (user_id, user_name) VALUES (1, 'admin'), (7, 'CALLER')");
    // JXU0208 stores an empty agent code, yet its list row is expected to show agent B1. This U02
    // row is where the fixture ties B1 to a serial number and the product.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
              " VALUES ('U02', 'S1', 'B1', 'ZAV')");
    // code: decision, start, copies, canvasser, canvassed date
    const std::vector<std::pair<QString, QString>> entries{
        {"JXA1", "jx_crm_flag = 1, jx_crm_by = '7', jx_crm_date = '2012-12-09 00:00:00', jx_comment = 'OK',"
                 " jx_crc_by = '7', jx_crc_date = '2012-12-09', jx_circ_comment = 'FINE', jx_cc_by = '1',"
                 " jx_cc_date = '2012-12-10', jx_can_name = 'RAVI'"},
        {"JXA2", "jx_crm_flag = 1, jx_start_flag = 1, jx_copies = 0, jx_can_name = 'RAVI', jx_type = 1"},
        {"JXA3", "jx_crm_flag = 1, jx_start_flag = 1, jx_copies = 2, jx_can_name = 'SITA', jx_type = 100"},
        {"JXA4", "jx_can_name = 'SITA', jx_can_date = '2012-11-22'"},
        {"JXA5", "jx_crm_flag = 2, jx_can_name = 'SITA', jx_can_date = '2012-11-22'"},
        {"JXA6", "jx_crm_flag = 4, jx_can_name = 'RAVI', jx_can_date = NULL"},
        {"JXA7", "jx_crm_flag = 3"},
        {"JXU0208", "jx_sub_code = 'SUBX', jx_agent_code = '', jx_can_name = 'RAVI', jx_can_date = NULL"},
    };
    for (const auto& [code, set] : entries) addEntry(code, set);
  }
  static QStringList codes(const QList<ApprovalRow>& rows) {
    QStringList out;
    for (const ApprovalRow& r : rows) out << r.columns.value(1);
    return out;
  }
};

TEST_F(CallCentreListTest, StatusWordsAndOptions) {
  const QList<ApprovalRow> all = approvalListRows(db(), {}, WorkingYear::current());
  // JXA7, stored with decision 3, is expected in no list. The ASSERT ends the test if the codes
  // differ, since the indexes all[0] to all[6] below would then point at other entries or past the
  // end.
  ASSERT_EQ(codes(all), QStringList({"JXA1", "JXA2", "JXA3", "JXA4", "JXA5", "JXA6", "JXU0208"}));
  QStringList words;
  for (const ApprovalRow& r : all) words << r.columns[2] + "/" + r.columns[12];
  // A set start flag replaces the word APPROVED: JXA2 with 0 copies reads Paused in both columns,
  // while JXA3 with 2 copies reads BILLED and stays Live. An undecided entry gives an empty first
  // word.
  EXPECT_EQ(words, QStringList({"APPROVED/Live", "Paused/Paused", "BILLED/Live", "/Live", "REJECTED/Live",
                                "PENDING/Live", "/Live"}));
  // sale type ... type of the first entry
  EXPECT_EQ(all[0].columns, QStringList({"OTHER SALES 53", "JXA1", "APPROVED", "20-Nov-2012", "", "FIRST READER",
                                         " , ,", "    ", "5", "", "A1", "AGENT ONE", "Live", "SUB1", "R-1", "RAVI", "",
                                         "CALLER", "09-12-2012", "OK", "CALLER", "09-12-2012", "FINE", "admin",
                                         "10-12-2012", "Fresh"}));
  EXPECT_EQ(all[1].columns[26 - 1], "Retained");
  EXPECT_EQ(all[2].columns[9], "01-Dec-2012");  // a started entry shows its start
  EXPECT_EQ(QStringList({all[6].columns[5], all[6].columns[10], all[6].columns[11]}),
            QStringList({"ELSEWHERE", "B1", "OTHER UNIT"}));

  // The options after All split the seven entries without overlap: 2 + 1 + 1 + 1 + 2 = 7. JXA2 and
  // JXA3 also store decision 1, but being started they come under Billed, the paused one included,
  // and not under Approved.
  const std::vector<std::pair<StatusOption, QStringList>> statuses{
      {StatusOption::All, {"JXA1", "JXA2", "JXA3", "JXA4", "JXA5", "JXA6", "JXU0208"}},
      {StatusOption::UnApproved, {"JXA4", "JXU0208"}},
      {StatusOption::Approved, {"JXA1"}},
      {StatusOption::Rejected, {"JXA5"}},
      {StatusOption::Pending, {"JXA6"}},
      {StatusOption::Billed, {"JXA2", "JXA3"}},
  };
  for (const auto& [status, expected] : statuses) {
    ApprovalFilter f;
    f.status = status;
    EXPECT_EQ(codes(approvalListRows(db(), f, WorkingYear::current())), expected) << int(status);
  }
  ApprovalFilter f;
  f.type = TypeOption::Retained;
  EXPECT_EQ(codes(approvalListRows(db(), f, WorkingYear::current())), QStringList{"JXA2"});
  // The reset drops the Retained option, so the empty result below is due to the subscriber code
  // alone. SUBX does have an entry, JXU0208, which the unfiltered list shows.
  f = {};
  f.subCode = "SUBX";  // only subscribers of the working unit match
  EXPECT_TRUE(approvalListRows(db(), f, WorkingYear::current()).isEmpty());
}

TEST_F(CallCentreListTest, WindowBuildsListAndSummary) {
  frmCRMApproval w;
  w.show();
  w.CmExport_Click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w.ChRejected->click();
  ReportSheet& list = w.FbScheme->sheet();
  // Records begin in row 5. Sheet column 1 is the serial number and column 3 the code, which is
  // index 1 in ApprovalRow::columns. The empty row 6 shows that no second entry passed the option.
  EXPECT_EQ(QStringList({list.text(5, 1), list.text(5, 3), list.text(6, 3)}), QStringList({"1", "JXA5", ""}));
  EXPECT_EQ(list.style(5, 3).font.colour, 0xFF0000u);
  EXPECT_TRUE(list.style(5, 3).font.bold);

  w.OpAll->click();
  EXPECT_EQ(list.text(11, 3), "JXU0208");
  EXPECT_EQ(list.style(5, 3).font.colour, 0x0000FFu);  // approved
  EXPECT_FALSE(list.style(8, 3).font.bold);            // undecided
  // Summary: per canvassed date (none stored: today) and canvasser, a total per date, the grand total.
  ReportSheet& sum = w.FBSummary->sheet();
  QStringList lines;
  for (int r = 5; r <= w.CurrentRow(); ++r)
    lines << QStringList({sum.text(r, CanvassSummaryCol::SlNo), sum.text(r, CanvassSummaryCol::CanvassedDate), sum.text(r, CanvassSummaryCol::CanvassedBy), sum.text(r, CanvassSummaryCol::Count)}).join('|');
  // JXA6 and JXU0208 have no canvassed date and count under 10-Dec-2012, the test's today. The
  // serial number runs on across the dates, and a blank row follows each date's total. The date
  // totals 2 + 3 + 2 make the 7, so the last line falls in row 15.
  EXPECT_EQ(lines, QStringList({"1|10-Dec-2012|RAVI|2", "|Total||2", "|||", "2|20-Nov-2012|RAVI|2",
                                "3|20-Nov-2012|SITA|1", "|Total||3", "|||", "4|22-Nov-2012|SITA|2", "|Total||2", "|||",
                                "|Grand Total||7"}));
  // F5 rebuilds the list alone.
  w.ChPending->setChecked(true);
  // setChecked does not emit clicked, so it takes the key press to apply the Pending option as a
  // click would.
  QTest::keyClick(w.TxSchemeCode, Qt::Key_F5);
  EXPECT_EQ(list.text(5, 3), "JXA6");
  EXPECT_EQ(list.text(6, 3), "");
  EXPECT_EQ(sum.text(15, CanvassSummaryCol::CanvassedDate), "Grand Total");

  w.openRow(5);
  auto* approve = qobject_cast<frmOSCRMApprove*>(openWindowNamed("frmOSCRMApprove"));
  ASSERT_TRUE(approve);
  EXPECT_EQ(approve->TxJXCode->text(), "JXA6");
  EXPECT_EQ(approve->TxCanvasName->text(), "RAVI");
  approve->close();
}

// An option's click reads both sheets on a worker with the year handed in; they are written,
// the list first, once read, and a stopped read writes neither.
TEST_F(CallCentreListTest, BothSheetsAreReadOnAWorker) {
  frmCRMApproval w;
  w.show();
  // With awaitWork off, the click returns while the read is still running, which lets the test see
  // the sheet before it is written. From here on every check of new content must come after
  // waitForBuild.
  plat().awaitWork = false;
  w.OpAll->click();
  ASSERT_TRUE(w.isBuilding());
  ReportSheet& list = w.FbScheme->sheet();
  ReportSheet& sum = w.FBSummary->sheet();
  EXPECT_TRUE(list.text(5, 3).isEmpty());
  w.waitForBuild();
  EXPECT_EQ(list.text(11, 3), "JXU0208");
  EXPECT_EQ(list.style(5, 3).font.colour, 0x0000FFu);
  EXPECT_EQ(sum.text(5, CanvassSummaryCol::CanvassedBy), "RAVI");
  EXPECT_EQ(sum.text(15, CanvassSummaryCol::CanvassedDate), "Grand Total");
  EXPECT_EQ(sum.text(15, CanvassSummaryCol::Count), "7");
  w.ChRejected->click();
  ASSERT_TRUE(w.isBuilding());
  // Cancelling does not end the worker at once, so the test still waits before it looks. Both
  // sheets must then hold the seven entries of the earlier click, not a cleared or half-written
  // state.
  w.cancelBuild();
  w.waitForBuild();
  EXPECT_EQ(list.text(11, 3), "JXU0208");
  EXPECT_EQ(sum.text(15, CanvassSummaryCol::Count), "7");
  // F5 reads the list alone on the worker too; the summary stays as it was.
  w.ChPending->setChecked(true);
  QTest::keyClick(w.TxSchemeCode, Qt::Key_F5);
  ASSERT_TRUE(w.isBuilding());
  w.waitForBuild();
  EXPECT_EQ(list.text(5, 3), "JXA6");
  EXPECT_EQ(list.text(6, 3), "");
  EXPECT_EQ(sum.text(15, CanvassSummaryCol::CanvassedDate), "Grand Total");
}

TEST_F(CallCentreListTest, EmptySearchLeavesZeroTotals) {
  frmCRMApproval w;
  w.show();
  // The summary leaves the sale type aside; a canvassed period with no entry empties both.
  w.ChCanvassed->setChecked(true);
  w.DTCan->setDate(QDate(2000, 1, 1));
  w.DTCanto->setDate(QDate(2000, 1, 1));
  w.CmShow_Click();
  ReportSheet& sum = w.FBSummary->sheet();
  // With no entry there is still one date total in row 5 and the grand total in row 7, both
  // written as 0 and not left blank.
  EXPECT_EQ(QStringList({sum.text(5, CanvassSummaryCol::CanvassedDate), sum.text(5, CanvassSummaryCol::Count), sum.text(7, CanvassSummaryCol::CanvassedDate), sum.text(7, CanvassSummaryCol::Count)}),
            QStringList({"Total", "0", "Grand Total", "0"}));
  EXPECT_EQ(sum.rowCount(), 12);
  EXPECT_EQ(w.FbScheme->sheet().rowCount(), 9);
}

}  // namespace

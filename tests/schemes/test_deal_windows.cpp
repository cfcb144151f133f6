// The deal window and the line edit window: a deal typed into the header and the two grids
// (lookups and cell rules included) and saved, the checks before a save, an edit that adds a
// line, and a stored line's copies changed from the grid's pop-up.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "DealFixture.h"
#include "support/LookupAnswer.h"
#include "common/core/Audit.h"
#include "common/ui/frmListView.h"
#include "schemes/ui/frmEditYQ.h"
#include "schemes/ui/frmSolvanti.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class DealWindowTest : public DealFixture {
 protected:
  void SetUp() override {
    DealFixture::SetUp();
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S2', 'A2', 'BRV')");
  }
  // Types into a cell through its in-cell editor and commits it with Enter.
  void typeInto(DealGrid* g, int row, int column, const QString& text) {
    const QModelIndex at = g->model()->index(row, column);
    g->setCurrentIndex(at);
    // Editors closed before are deleted first, so the one found is the one just opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g->edit(at);
    auto* box = g->findChild<QLineEdit*>("TxMove");
    ASSERT_NE(box, nullptr) << "no editor on " << row << "," << column;
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    // The editor commits on Enter through a queued call.
    QCoreApplication::processEvents();
  }
  // F1 in a cell's editor, taking the lookup's row that `search` finds.
  void pickInto(DealGrid* g, int row, int column, const QString& search) {
    const QModelIndex at = g->model()->index(row, column);
    g->setCurrentIndex(at);
    // Editors closed before are deleted first, so the one found is the one just opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g->edit(at);
    auto* box = g->findChild<QLineEdit*>("TxMove");
    ASSERT_NE(box, nullptr);
    answerNextLookup(search);
    QTest::keyClick(box, Qt::Key_F1);
  }
  void fillHeader(frmSolvanti& w) {
    retype(w.TxClientName, "CLIENT");
    retype(w.TxClientAddress, "ROAD");
    w.CbCancassedBy->setCurrentIndex(3);
    emit w.CbCancassedBy->activated(3);
    retype(w.TxCanvasName, "CANVASSER");
    w.TxDealAmt->setValue(Money::parse("1000"));
  }
  void fillLine(frmSolvanti& w, int row, const QString& agentSearch, const QDate& start, const QString& copies) {
    pickInto(w.GrYq, row, frmSolvanti::AgentCode, agentSearch);
    w.GrYq->setText(row, frmSolvanti::SubCode, "SCH1");
    w.GrYq->setText(row, frmSolvanti::Start, start.toString("dd-MMM-yyyy"));
    typeInto(w.GrYq, row, frmSolvanti::Copies, copies);
  }
};

TEST_F(DealWindowTest, ADealTypedIntoTheWindowIsSaved) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "YQU0100000001");
  EXPECT_EQ(w.TxRate->text(), "5.75");
  EXPECT_EQ(w.GrYq->rows(), 1);
  EXPECT_EQ(w.GrGroups->rows(), 8);
  fillHeader(w);
  EXPECT_EQ(w.TxCopies->text(), "174");
  // The checks before the save, in their order.
  const struct {
    std::function<void()> fix;
    QString message;
  } checks[]{
      {[] {}, "Please Enter the Group Details.   "},
      {[&] {
         pickInto(w.GrGroups, 0, 1, "GROUP ONE");
         typeInto(w.GrGroups, 0, 3, "999.99");
       },
       " The Deal Amount Must be equal to the Deal amount Total.   "},
      {[&] { typeInto(w.GrGroups, 0, 3, "1000"); }, "Please Enter the Solvanti School Details.   "},
  };
  for (const auto& c : checks) {
    c.fix();
    plat().clear();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
  }
  EXPECT_EQ(w.GrGroups->text(0, 2), "GROUP ONE");
  fillLine(w, 0, "FIRST", dec(11), "11");
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::AgentSerial), "S1");
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::Charge), "50");
  typeInto(w.GrYq, 0, frmSolvanti::Status, "d");
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::Status), "Disabled");
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::StatusCode), "1");
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', yq_slno, yq_client_name, yq_can_by, yq_tot_copies) FROM circ_yq"),
            QStringList{"YQU0100000001|CLIENT|3|174"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_agent_code, etrans_agent_serialno, etrans_comm, etrans_status,"
                 " etrans_copies) FROM circ_yqtrans"),
            QStringList{"A1|S1|50.00|1|11"});
  EXPECT_EQ(dealAmendments("YQU0100000001"), QStringList{"BRV|2012-12-11|0|11|0|11|A1|SCH1"});
}

TEST_F(DealWindowTest, ACellRuleRefusesWhatItMust) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  // A typed start date in the closed period is taken back.
  plat().clear();
  pickInto(w.GrYq, 0, frmSolvanti::AgentCode, "FIRST");
  const QModelIndex start = w.GrYq->model()->index(0, frmSolvanti::Start);
  w.GrYq->model()->setData(start, dec(10).toString("dd-MMM-yyyy"));
  EXPECT_EQ(plat().texts(), QStringList{"Amendments for 10-Dec-2012 already finalized."});
  EXPECT_TRUE(w.GrYq->text(0, frmSolvanti::Start).isEmpty());
  plat().clear();
  typeInto(w.GrYq, 0, frmSolvanti::Copies, "0");
  EXPECT_EQ(plat().texts(), QStringList{"Copies must be greater than zero.   "});
  // Stored lines and a grid out of entry take no editor.
  w.GrYq->setText(0, frmSolvanti::Flag, "1");
  EXPECT_FALSE(w.GrYq->canEdit(0, frmSolvanti::Copies));
  w.cancel();
  EXPECT_FALSE(w.GrYq->canEdit(1, frmSolvanti::AgentCode));
}

TEST_F(DealWindowTest, EditAddsLinesAndTheLineEditChangesAStoredOne) {
  const QString serial = saveNewDeal(db(), deal({line("A1", "S1", "SCH1", dec(11), 5)})).serial;
  ASSERT_FALSE(serial.isEmpty());
  ctx().UserId = "9";  // outside the deal changers
  ctx().SelectedCode = serial;
  frmSolvanti w;
  w.show();
  w.CmCancel_Click();
  EXPECT_EQ(w.TxClientName->text(), "CLIENT");
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::Flag), "1");
  EXPECT_EQ(w.GrYq->rows(), 2);
  w.CmEdit->click();
  EXPECT_FALSE(w.TxDealAmt->isEnabled());
  EXPECT_TRUE(w.TxRate->isEnabled());
  EXPECT_FALSE(w.GrYq->canEdit(0, frmSolvanti::Copies));
  fillLine(w, 1, "SECOND", dec(12), "3");
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_yqtrans").toInt(), 2);
  EXPECT_EQ(dealStaged(serial), QStringList{"TB00000001|2012-12-12|0|3|0|3|2|SCH1"});

  // The pop-up on the stored line: copies 5 to 7 from the first open day.
  w.GrYq->setCurrentIndex(w.GrYq->model()->index(0, frmSolvanti::Copies));
  w.editCurrentLine();
  frmEditYQ* edit = nullptr;
  for (QWidget* x : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<frmEditYQ*>(x)) edit = e;
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->LbDate->text(), "11-Dec-2012, Tuesday");
  edit->cmdUpdate_Click();
  EXPECT_TRUE(edit->TxCopies->isEnabled());
  retype(edit->TxCopies, "7");
  plat().answer(false);
  edit->cmdUpdate_Click();
  EXPECT_EQ(edit->cmdUpdate->text(), "Update");
  EXPECT_EQ(dealAmendments(serial).size(), 1);
  plat().answer(true);
  edit->cmdUpdate_Click();
  EXPECT_EQ(edit->cmdUpdate->text(), "Edit");
  EXPECT_EQ(dealAmendments(serial),
            (QStringList{"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-11|5|2|0|7|A1|SCH1"}));
  EXPECT_EQ(w.GrYq->text(0, frmSolvanti::Copies), "7");
}

}  // namespace

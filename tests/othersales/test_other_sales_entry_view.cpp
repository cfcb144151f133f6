// The read-only order form: what a loaded order shows (canvasser department, well-wisher by
// kind, type, dates), what a missing order leaves, the hand-over and the keys.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "OtherSalesFixture.h"
#include "othersales/core/OtherSalesEntries.h"
#include "othersales/ui/frmOSCRMApprove.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

class EntryViewTest : public OtherSalesFixture {};

TEST_F(EntryViewTest, CanvasserAndWellWisherFollowTheirKinds) {
  struct Case {
    QString code, set;
    QString department, welName, contact, location;
    int type;
  };
  const std::vector<Case> cases{
      {"JX1", "", "", "SHAKHA ONE", "RAMAN", "EDAPPALLY", 0},
      {"JX2", "jx_can_by = 4, jx_can_code = 'E1', jx_wel_by = 1, jx_wel_code = '  RA1 ', jx_type = 1",
       "CIRCULATION", "GREEN PARK", "SITA", "KAKKANAD", 1},
      // an employee whose department is not kept, and the well-wisher without a contact
      {"JX3", "jx_can_by = 4, jx_can_code = 'E2', jx_wel_by = 2, jx_wel_code = 'WW1', jx_type = 100", "",
       "GOOD FRIEND", "", "VYTILLA", 100},
      // a promoter whose code happens to be an employee's shows no department; an unknown kind no well-wisher
      {"JX4", "jx_can_by = 1, jx_can_code = 'E1', jx_wel_by = 7, jx_wel_code = 'SH1'", "", "", "", "", 0},
      {"JX5", "jx_can_by = 4, jx_can_code = 'NOBODY', jx_wel_by = 0, jx_wel_code = 'RA1'", "", "", "", "", 0},
  };
  for (const Case& c : cases) addEntry(c.code, c.set);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    const std::optional<OtherSalesEntry> e = loadEntry(db(), WorkingYear::current(), c.code);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->department, c.department);
    EXPECT_EQ(e->wellWisherName, c.welName);
    EXPECT_EQ(e->wellWisherContact, c.contact);
    EXPECT_EQ(e->wellWisherLocation, c.location);
    EXPECT_EQ(e->type, c.type);
    EXPECT_EQ(e->agentName, "AGENT ONE");
    EXPECT_EQ(e->saleTypeName, "OTHER SALES 53");
  }
}

TEST_F(EntryViewTest, OrdersMissingAPartDoNotLoad) {
  addEntry("JXOK");
  addEntry("JXSUB", "jx_sub_code = 'SUBX'");     // subscriber of another unit
  addEntry("JXAGT", "jx_agent_slno = 'S9'");     // agent not kept
  addEntry("JXTYP", "jx_copy_type = 'CP09999999'");
  addEntry("JXU2", "unit_code = 'U02'");         // order of another unit
  EXPECT_TRUE(loadEntry(db(), WorkingYear::current(), "JXOK"));
  for (const char* code : {"JXSUB", "JXAGT", "JXTYP", "JXU2", "NOSUCH"})
    EXPECT_FALSE(loadEntry(db(), WorkingYear::current(), code)) << code;
  // The order window reads the subscriber's agent when the order names none.
  addEntry("JXNOAG", "jx_agent_code = '', jx_agent_slno = ''");
  EXPECT_FALSE(loadEntry(db(), WorkingYear::current(), "JXNOAG"));
  const std::optional<OtherSalesEntry> e = loadEntry(db(), WorkingYear::current(), "JXNOAG", AgentOf::DeliveringAgent);
  ASSERT_TRUE(e);
  EXPECT_EQ(QStringList({e->agentCode, e->agentSerial, e->agentName, e->agentPromoter, e->agentEdition}),
            QStringList({"A1", "S1", "AGENT ONE", "FP1", "ED1"}));
}

TEST_F(EntryViewTest, HandedOverOrderIsShownReadOnly) {
  addEntry("JX1", "jx_can_date = NULL, jx_end_flag = 0, jx_comment = 'CALLED', jx_circ_comment = 'OK'");
  frmOSCRMApprove w;
  w.show();
  EXPECT_EQ(w.TxCopies->text(), "1");
  ctx().SelectedCode = "jx1";
  w.CmCancel_Click();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_EQ(w.TxJXCode->text(), "JX1");
  EXPECT_EQ(w.TxSubName->text(), "FIRST READER");
  EXPECT_EQ(QStringList({w.LbAgentCode->text(), w.LbAgentName->text(), w.LbAgentSerialNo->text(), w.LbLocation->text()}),
            QStringList({"A1", "AGENT ONE", "S1", "KOCHI"}));
  EXPECT_EQ(w.CbCancassedBy->currentText(), "Agent");
  EXPECT_EQ(w.CbWellwisher->currentText(), "Shakha");
  EXPECT_EQ(w.CbStatus->currentText(), "Fresh");
  EXPECT_EQ(w.DtCanvassedOn->date(), today());  // none stored
  EXPECT_FALSE(w.ChEndDate->isChecked());
  EXPECT_EQ(w.DtEnd->date(), QDate(2013, 5, 31));  // stored date shown although not specified
  EXPECT_EQ(w.TxCopies->text(), "5");
  EXPECT_EQ(w.TxComment->text(), "CALLED");
  EXPECT_EQ(w.TxCircComment->text(), "OK");
  for (QWidget* f : std::initializer_list<QWidget*>{w.TxJXCode, w.TxSubCode, w.CbCancassedBy, w.DtStart, w.ChEndDate,
                                                    w.TxCopies, w.TxRemarks, w.CbStatus})
    EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
  EXPECT_TRUE(w.TxComment->isEnabled());
  EXPECT_TRUE(w.TxCircComment->isEnabled());
  EXPECT_FALSE(w.CmCancel->isEnabled());
  EXPECT_TRUE(w.CmClose->isEnabled());
  EXPECT_FALSE(w.CmNew->isVisible());

  // A further hand-over of a code that is not stored brings back the opening state.
  ctx().SelectedCode = "nosuch";
  w.CmCancel_Click();
  EXPECT_EQ(w.TxJXCode->text(), "NOSUCH");
  EXPECT_EQ(w.TxCopies->text(), "1");
  EXPECT_TRUE(w.TxSubName->text().isEmpty());
  EXPECT_TRUE(w.TxComment->text().isEmpty());
  EXPECT_EQ(w.CbCancassedBy->currentIndex(), -1);
  EXPECT_FALSE(w.entry());
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(EntryViewTest, OnlyItsOwnKeysAct) {
  addEntry("JX1");
  frmOSCRMApprove w;
  w.show();
  ctx().SelectedCode = "JX1";
  w.CmCancel_Click();
  for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5}) {
    QTest::keyClick(w.TxComment, k);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.state(), EntryForm::State::Browse);
  }
  for (Qt::Key k : {Qt::Key_Escape, Qt::Key_F9}) {
    w.show();
    QTest::keyClick(w.TxComment, k);
    EXPECT_FALSE(w.isVisible());
  }
  EXPECT_EQ(decision("JX1"), "0|0|NULL");
}

}  // namespace

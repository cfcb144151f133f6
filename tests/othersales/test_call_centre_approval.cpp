// The call centre's decisions and comments: what each writes, who may act, the buttons an
// order's state leaves, and decisions on an order changed at another workstation meanwhile.
#include <gtest/gtest.h>

#include "OtherSalesFixture.h"
#include "common/core/Config.h"
#include "othersales/core/OtherSalesEntries.h"
#include "othersales/ui/frmOSCRMApprove.h"
#include "support/HeldRow.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

class ApprovalTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    ctx().UserId = "7";
    ctx().CrmLogin = true;
  }
  void open(frmOSCRMApprove& w, const QString& code) {
    w.show();
    ctx().SelectedCode = code;
    w.CmCancel_Click();
    plat().clear();
  }
  using Click = void (frmOSCRMApprove::*)();
};

TEST_F(ApprovalTest, DecisionsWriteTheirStateAndClose) {
  struct Case {
    QString set;
    Click click;
    QString question, done, stored;
  };
  const std::vector<Case> cases{
      {"", &frmOSCRMApprove::CmApprove_Click, "Are you sure you want to Approve.?", "Approved",
       "1|7|2012-12-10 00:00:00"},
      {"jx_crm_flag = 1", &frmOSCRMApprove::CmReject_Click, "Are you sure you want to Reject.?", "Rejected",
       "2|7|2012-12-10 00:00:00"},
      // pending again writes the user and date again
      {"jx_crm_flag = 4, jx_crm_by = '3', jx_crm_date = '2012-01-01 10:00:00'", &frmOSCRMApprove::CmPending_Click,
       "Are you sure you want to Mark as Pending.?", "Marked as Pending", "4|7|2012-12-10 00:00:00"},
      {"jx_crm_flag = 2, jx_crm_by = '3', jx_crm_date = '2012-01-01 00:00:00'", &frmOSCRMApprove::CmReset_Click,
       "Are you sure you want to Reset.?", "", "0|0|NULL"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString code = QString("JX%1").arg(++n);
    SCOPED_TRACE(code.toStdString());
    addEntry(code, c.set);
    frmOSCRMApprove w;
    open(w, code);
    (w.*c.click)();
    ASSERT_FALSE(plat().messages.empty());
    EXPECT_EQ(plat().messages.front().text, c.question);
    EXPECT_EQ(plat().messages.front().title, kCompanyTitle);
    EXPECT_EQ(plat().messages.back().text, c.done.isEmpty() ? c.question : c.done);
    EXPECT_EQ(decision(code), c.stored);
    EXPECT_FALSE(w.isVisible());
  }
}

TEST_F(ApprovalTest, NoWritesNothingAndStaysOpen) {
  addEntry("JX1");
  frmOSCRMApprove w;
  open(w, "JX1");
  plat().defaultAnswer = false;
  for (Click c : {&frmOSCRMApprove::CmApprove_Click, &frmOSCRMApprove::CmReset_Click,
                  &frmOSCRMApprove::CmUpdateComment_Click})
    (w.*c)();
  EXPECT_EQ(decision("JX1"), "0|0|NULL");
  EXPECT_TRUE(w.isVisible());
}

TEST_F(ApprovalTest, ButtonsFollowTheLoadedState) {
  struct Case {
    QString set;
    bool pending, approve, reject, reset;
  };
  const std::vector<Case> cases{
      {"jx_crm_flag = 0", true, true, true, true},
      {"jx_crm_flag = 1", true, false, true, true},
      {"jx_crm_flag = 2", true, true, false, true},
      {"jx_crm_flag = 4", true, true, true, true},
      {"jx_crm_flag = 1, jx_start_flag = 1", false, false, false, false},
      {"jx_crm_flag = 0, jx_start_flag = 1", false, false, false, false},
      {"jx_crm_flag = 4, jx_start_flag = 2", true, true, true, false},
  };
  int n = 0;
  frmOSCRMApprove w;  // one window, handed over one order after the other
  for (const Case& c : cases) {
    const QString code = QString("JX%1").arg(++n);
    SCOPED_TRACE(c.set.toStdString());
    addEntry(code, c.set);
    open(w, code);
    EXPECT_EQ(QList<bool>({w.CmPending->isEnabled(), w.CmApprove->isEnabled(), w.CmReject->isEnabled(),
                           w.CmReset->isEnabled()}),
              QList<bool>({c.pending, c.approve, c.reject, c.reset}));
    EXPECT_TRUE(w.CmUpdateComment->isEnabled());
    EXPECT_TRUE(w.CmCircComment->isEnabled());
  }
}

TEST_F(ApprovalTest, DecisionActsOnTheOrderAsStoredNow) {
  addEntry("JX1");
  addEntry("JX2");
  frmOSCRMApprove w;
  open(w, "JX1");
  EXPECT_TRUE(w.CmApprove->isEnabled());
  // Another workstation approves and starts the order meanwhile.
  db().exec("UPDATE circ_jx SET jx_crm_flag = 1, jx_crm_by = '3', jx_start_flag = 1 WHERE jx_code = 'JX1'");
  w.CmReject_Click();
  EXPECT_EQ(plat().texts().last(), frmOSCRMApprove::kStartedMeanwhile);
  EXPECT_EQ(decision("JX1").left(4), "1|3|");
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.CmReject->isEnabled());  // shown as stored now
  // RESET on an order started meanwhile asks nothing and writes nothing.
  open(w, "JX2");
  db().exec("UPDATE circ_jx SET jx_crm_flag = 1, jx_start_flag = 1 WHERE jx_code = 'JX2'");
  w.CmReset_Click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(decision("JX2").left(2), "1|");
  // An order deleted meanwhile: nothing written, no success reported, the deletion told.
  open(w, "JX1");
  db().exec("DELETE FROM circ_jx WHERE jx_code = 'JX1'");
  w.CmApprove_Click();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Approve.?", EntryForm::kNothingChanged}));
}

// An order another workstation deleted after the window showed it, before the decision or while
// the decision waits for the order that workstation holds: nothing is written or reported done,
// the window says the record is not found and shows what is stored now (no order), and stays open.
TEST_F(ApprovalTest, ADecisionOnAnOrderDeletedElsewhereSinceItWasShownIsToldAndShowsNoOrder) {
  struct Case {
    const char* name;
    Click click;
    QString question;
    bool askedOverAGoneOrder;  // RESET reads the order before it asks
  };
  const std::vector<Case> cases{
      {"approve", &frmOSCRMApprove::CmApprove_Click, "Are you sure you want to Approve.?", true},
      {"reject", &frmOSCRMApprove::CmReject_Click, "Are you sure you want to Reject.?", true},
      {"pending", &frmOSCRMApprove::CmPending_Click, "Are you sure you want to Mark as Pending.?", true},
      {"reset", &frmOSCRMApprove::CmReset_Click, "Are you sure you want to Reset.?", false},
  };
  const int decider = db().scalar("SELECT CONNECTION_ID()").toInt();
  int n = 0;
  for (const Case& c : cases)
    for (const bool whileDecisionWaits : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (whileDecisionWaits ? ", while the decision waits" : ", before it"));
      const QString code = QString("JX%1").arg(++n);
      addEntry(code, "jx_crm_flag = 4, jx_crm_by = '3', jx_crm_date = '2012-12-01 00:00:00'");
      frmOSCRMApprove w;
      open(w, code);
      ASSERT_EQ(w.TxSubCode->text(), "SUB1");
      EXPECT_TRUE(changedElsewhereAroundSave(
          circDb, "order_holder_" + suffix, decider, whileDecisionWaits,
          "SELECT 1 FROM circ_jx WHERE jx_code = ? FOR UPDATE", {code},
          [&](Db& other) { other.exec("DELETE FROM circ_jx WHERE jx_code = ?", {code}); }, [&] { (w.*c.click)(); }));
      const QStringList said = whileDecisionWaits || c.askedOverAGoneOrder
                                   ? QStringList{c.question, EntryForm::kNothingChanged}
                                   : QStringList{EntryForm::kNothingChanged};
      EXPECT_EQ(plat().texts(), said);
      EXPECT_EQ(rows("SELECT jx_code FROM circ_jx WHERE jx_code = ?", {code}), QStringList{});
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(QStringList({w.TxSubCode->text(), w.TxSaleType->text(), w.LbAgentCode->text()}),
                QStringList({"", "", ""}));
    }
}

// A decision is taken on what the window showed: an order whose copies, sale type, subscriber,
// agent or dates another workstation changed while the question was shown takes none. The
// window says so, shows the order as stored and stays open; the decision made then is stored.
TEST_F(ApprovalTest, ADecisionOnAnOrderChangedElsewhereSinceItWasShownIsRefused) {
  struct Case {
    const char* name;
    Click click;
    QString elsewhere;
  };
  addSaleType("CP00000054");
  const std::vector<Case> cases{
      {"copies", &frmOSCRMApprove::CmApprove_Click, "jx_copies = 9"},
      {"sale type", &frmOSCRMApprove::CmApprove_Click, "jx_copy_type = 'CP00000054'"},
      {"subscriber", &frmOSCRMApprove::CmReject_Click, "jx_sub_code = 'SUB2'"},
      {"start date", &frmOSCRMApprove::CmPending_Click, "jx_start_date = '2013-01-01'"},
      {"agent", &frmOSCRMApprove::CmReset_Click, "jx_agent_code = 'A2', jx_agent_slno = 'S2'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString code = QString("JX%1").arg(++n);
    addEntry(code, "jx_crm_flag = 4, jx_crm_by = '3', jx_crm_date = '2012-12-01 00:00:00'");
    frmOSCRMApprove w;
    open(w, code);
    changeOrderAtQuestion(code, c.elsewhere);
    (w.*c.click)();
    plat().onShow = nullptr;
    ASSERT_EQ(plat().messages.size(), 2u);
    EXPECT_EQ(plat().messages.back().text, EntryForm::kChangedElsewhere);
    EXPECT_EQ(decision(code), "4|3|2012-12-01 00:00:00");
    EXPECT_TRUE(w.isVisible());
    const QStringList now = rows("SELECT jx_copies, jx_copy_type, jx_sub_code FROM circ_jx WHERE jx_code = ?", {code});
    EXPECT_EQ(QStringList({w.TxCopies->text(), w.TxSaleType->text(), w.TxSubCode->text()}).join('|'), now.value(0));
    // Decided again on the order as shown now: stored.
    plat().clear();
    (w.*c.click)();
    EXPECT_NE(decision(code), "4|3|2012-12-01 00:00:00");
  }
  // Another workstation's decision meanwhile is no change of the order: the later one stands.
  addEntry("JX9");
  frmOSCRMApprove w;
  open(w, "JX9");
  db().exec("UPDATE circ_jx SET jx_crm_flag = 2, jx_crm_by = '3' WHERE jx_code = 'JX9'");
  w.CmApprove_Click();
  EXPECT_EQ(decision("JX9"), "1|7|2012-12-10 00:00:00");
}

TEST_F(ApprovalTest, RightsSplitCallCentreAndCirculation) {
  addEntry("JX1");
  struct Case {
    QString user;
    bool crmLogin;
    QString superUsers;  // empty: the default setting
    bool callCentre;
  };
  const std::vector<Case> cases{
      {"7", true, "", true},
      {"7", false, "", false},
      {"1", false, "", true},   // the super user by default
      {"1", false, "5", false}, // the installation names another super user
      {"5", false, "5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.user + "/" + c.superUsers).toStdString());
    ctx().UserId = c.user;
    ctx().CrmLogin = c.crmLogin;
    if (!c.superUsers.isEmpty()) Config::setValue("rights/" + kCrmSuperUsers, c.superUsers);
    EXPECT_EQ(isCrmUser(ctx().CrmLogin, ctx().UserId), c.callCentre);
    frmOSCRMApprove w;
    open(w, "JX1");
    w.TxComment->setText("  crm " + c.user + "  ");
    w.TxCircComment->setText(" circ " + c.user + " ");
    w.CmUpdateComment_Click();
    w.CmCircComment_Click();
    w.CmPending_Click();
    QStringList critical;
    for (const RecordedMessage& m : plat().messages)
      if (m.icon == Icon::Critical) critical << m.text;
    EXPECT_EQ(critical, c.callCentre ? QStringList{frmOSCRMApprove::kNotEligible}
                                     : QStringList({frmOSCRMApprove::kNotEligible, frmOSCRMApprove::kNotEligible}));
    const QStringList stored = rows("SELECT jx_comment, jx_crc_by, jx_circ_comment, jx_cc_by, jx_crm_flag FROM circ_jx");
    if (c.callCentre) EXPECT_EQ(stored.value(0).section('|', 0, 1), "crm " + c.user + "|" + c.user);
    else EXPECT_EQ(stored.value(0).section('|', 2, 4), "circ " + c.user + "|" + c.user + "|0");
    db().exec("UPDATE circ_jx SET jx_comment = '', jx_crc_by = '', jx_circ_comment = '', jx_cc_by = '',"
              " jx_crm_flag = 0, jx_crm_by = '0', jx_crm_date = NULL");
    Config::setValue("rights/" + kCrmSuperUsers, "1");
  }
}

TEST_F(ApprovalTest, CommentsAreStoredTrimmedWithTheirWriter) {
  addEntry("JX1", "jx_crm_flag = 1, jx_start_flag = 1, jx_comment = 'OLD'");
  frmOSCRMApprove w;
  open(w, "JX1");
  w.TxComment->setText("   ");
  w.CmUpdateComment_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Update Comments.?"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(rows("SELECT jx_comment, jx_crc_by, jx_crc_date FROM circ_jx"), QStringList{"|7|2012-12-10"});
  ctx().CrmLogin = false;
  w.TxCircComment->setText("  delivered late ");
  w.CmCircComment_Click();
  EXPECT_EQ(rows("SELECT jx_circ_comment, jx_cc_by, jx_cc_date FROM circ_jx"), QStringList{"delivered late|7|2012-12-10"});
}

// Each comment is compared alone under the order's lock: another workstation's comment of the
// other kind does not refuse it, this window's own comment stored a moment ago does not either,
// and another workstation's comment of the same kind is not written over: it is shown instead.
TEST_F(ApprovalTest, ACommentGoesOnlyOverTheCommentShownOrStoredHere) {
  addEntry("JX1", "jx_comment = 'OLD'");
  frmOSCRMApprove w;
  open(w, "JX1");
  const QString comments = "SELECT jx_comment, jx_circ_comment FROM circ_jx";
  admin().exec("UPDATE " + circDb + ".circ_jx SET jx_circ_comment = 'THEIRS' WHERE jx_code = 'JX1'");
  w.TxComment->setText("FIRST");
  w.CmUpdateComment_Click();
  EXPECT_EQ(rows(comments), QStringList{"FIRST|THEIRS"});
  w.TxComment->setText("SECOND");
  w.CmUpdateComment_Click();
  EXPECT_EQ(rows(comments), QStringList{"SECOND|THEIRS"});
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Update Comments.?", "Are you sure you want to Update Comments.?"}));

  admin().exec("UPDATE " + circDb + ".circ_jx SET jx_comment = 'CALL THEM' WHERE jx_code = 'JX1'");
  plat().clear();
  w.TxComment->setText("THIRD");
  w.CmUpdateComment_Click();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Update Comments.?", EntryForm::kChangedElsewhere}));
  EXPECT_EQ(rows(comments), QStringList{"CALL THEM|THEIRS"});
  EXPECT_EQ(w.TxComment->text(), "CALL THEM") << "shown as stored";
  // Made again over the comment now shown, it goes in.
  w.TxComment->setText("THIRD");
  w.CmUpdateComment_Click();
  EXPECT_EQ(rows(comments), QStringList{"THIRD|THEIRS"});
}

}  // namespace

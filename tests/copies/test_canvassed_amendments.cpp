// Changes canvassed by field promoters: the entry's checks and its one row per save, and the
// transfer of the rows staged up to a date, each once.
#include <gtest/gtest.h>

#include <functional>

#include "HeldListing.h"
#include "StagedFixture.h"
#include "common/ui/frmListView.h"
#include "copies/core/PromoterAmendmentStore.h"
#include "copies/ui/frmPromoterAmendConfirmation.h"
#include "copies/ui/frmPromoterAmendments.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class CanvassedTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_PAMD_U01', 'PA000001')");
  }
  QStringList stored() {
    return test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_code, amendment_date, amendment_agent_code,"
                                    " amendment_agent_serialno, amendment_sub_code, amendment_copy_type,"
                                    " amendment_plus, amendment_minus, amendment_can_code, amendment_transfer_flag)"
                                    " FROM promoter_amendment ORDER BY amendment_code");
  }
};

}  // namespace

TEST_F(CanvassedTest, EntryChecksAndStoresOneRowPerSave) {
  frmPromoterAmendments w;
  struct Case {
    QString copies, copyType, message;
    QString row;  // the row stored, empty when refused
  } cases[] = {
      {"5", "CP00000001", "", "PA000001|2012-12-10|A1|S1|SUB01|CP00000001|5|0|P1|0"},
      {"-3", "CP00000001", "", "PA000002|2012-12-10|A1|S1|SUB01|CP00000001|0|3|P1|0"},
      {"0", "CP00000001", "Please Enter Copies.   ", ""},
      {"", "CP00000001", "Please Enter Copies.   ", ""},
      {"5x", "CP00000001", "Please Enter Copies.   ", ""},
      {"2", "", "Please Select the Copy Type.   ", ""},
  };
  QStringList want;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies.toStdString());
    if (w.state() == EntryForm::State::EditEntry || w.state() == EntryForm::State::NewEntry) w.cancel();
    w.CmNew_Click();
    EXPECT_EQ(w.CmNew->text(), "Save - F5");
    w.TxAgentCode->setText("A1");
    w.TxAgentName->setText("Ravi Stores");
    w.TxSerialNo->setText("S1");
    w.TxSubscriberCode->setText("SUB01");
    w.TxSubscriberName->setText("Thomas");
    w.TxCopyType->setText(c.copyType);
    w.TxCopyTypeName->setText("SALE");
    w.TxCopies->setText(c.copies);
    w.TxPromoterCode->setText("P1");
    w.TxPromoterName->setText("  Joseph");
    plat().clear();
    w.CmNew_Click();
    if (!c.row.isEmpty()) want << c.row;
    EXPECT_EQ(stored(), want);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(plat().messages.empty());
      EXPECT_EQ(w.CmNew->text(), "New - F2");
      EXPECT_EQ(w.LbAmendmentCode->text(), c.row.left(8));
    } else {
      EXPECT_EQ(plat().lastText(), c.message);
      EXPECT_EQ(plat().messages.back().icon, Icon::Critical);
      EXPECT_EQ(plat().messages.back().title, kAppTitle);
      EXPECT_EQ(w.CmNew->text(), "Save - F5");  // the entry stays open
    }
  }
  // The window only adds rows: no Edit is offered, and none is taken.
  w.cancel();
  w.show();
  EXPECT_FALSE(w.CmEdit->isVisible());
  plat().clear();
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_TRUE(plat().messages.empty());
  // A changed agent code drops what depended on the agent.
  w.cancel();
  w.CmNew_Click();
  w.TxAgentCode->setText("A1");
  w.TxAgentName->setText("Ravi Stores");
  w.TxSubscriberCode->setText("SUB01");
  w.TxCopies->setText("4");
  w.TxAgentCode->setText("A12");
  EXPECT_TRUE(w.TxAgentName->text().isEmpty());
  EXPECT_TRUE(w.TxSubscriberCode->text().isEmpty());
  EXPECT_EQ(w.TxCopies->text(), "0");
}

// F1 in the agent box shows the series' next code again before the agents are listed; the
// save still takes the code under lock.
TEST_F(CanvassedTest, AgentLookupRefreshesTheCodePreview) {
  struct Case {
    QString series;  // the series row meanwhile, empty when it is gone
    QString shown, message;
  } cases[] = {
      {"PA000007", "PA000007", ""},
      {"", "", "Error in Number Setup!!!.   \r\nContact System Administrator.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series.toStdString());
    db().exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_PAMD_U01'");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_PAMD_U01', 'PA000001')");
    frmPromoterAmendments w;
    w.CmNew_Click();
    EXPECT_EQ(w.LbAmendmentCode->text(), "PA000001");
    // Another workstation takes codes, or the series goes.
    if (c.series.isEmpty()) db().exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_PAMD_U01'");
    else db().exec("UPDATE numbersetup SET no_value = ? WHERE no_id = 'ZAV_PAMD_U01'", {c.series});
    plat().clear();
    QString shownAtLookup = "(no lookup)";
    w.TxAgentCode->setText("A1");
    test::onNextModal([&](QWidget* lv) {
      shownAtLookup = w.LbAmendmentCode->text();
      QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
    EXPECT_EQ(shownAtLookup, c.shown);
    EXPECT_EQ(w.TxAgentCode->text(), "A1");
    if (c.message.isEmpty()) EXPECT_TRUE(plat().messages.empty());
    else EXPECT_EQ(plat().lastText(), c.message);
    if (c.series.isEmpty()) continue;
    w.TxSubscriberCode->setText("SUB01");
    w.TxSubscriberName->setText("Thomas");
    w.TxCopyType->setText("CP00000001");
    w.TxCopies->setText("2");
    w.TxPromoterCode->setText("P1");
    w.TxPromoterName->setText("  Joseph");
    w.CmNew_Click();
    EXPECT_EQ(stored(), QStringList{c.series + "|2012-12-10|A1|S1|SUB01|CP00000001|2|0|P1|0"});
  }
}

TEST_F(CanvassedTest, TransferPostsTheRowsUpToTheDateOnce) {
  post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(1), 5, 0);
  PromoterAmendmentStore store{workingCopiesScope()};
  store.save(db(), {dec(9), "A1", "S1", "SUB01", "CP00000001", 3, "P1"});
  store.save(db(), {dec(8), "A1", "S1", "SUB01", "CP00000001", -7, "P1"});  // posted first, by its date: 5 - 7 is skipped
  store.save(db(), {dec(11), "A2", "S2", "SUB09", "CP00000001", 4, "P1"});
  store.save(db(), {dec(12), "A2", "S2", "SUB09", "CP00000001", 1, "P1"});  // after the date
  // A row stored without copy type (the save refuses one now): never listed.
  const QString untyped = store.save(db(), {dec(9), "A2", "S2", "SUB09", "CP00000001", 2, "P1"});
  db().exec("UPDATE promoter_amendment SET amendment_copy_type = '' WHERE amendment_code = ?", {untyped});
  {
    frmPromoterAmendConfirmation w;
    EXPECT_EQ(w.DtAmend->date(), dec(11));
    QStringList codes;
    for (int r = 0; r < w.GrAmend->rows(); ++r) codes << w.GrAmend->model()->text(r, 10);
    EXPECT_EQ(codes, (QStringList{"PA000002", "PA000001", "PA000003"}));
    w.CmUpdate->click();
    QStringList marks;
    for (int r = 0; r < w.GrAmend->rows(); ++r) marks << QString::number(w.GrAmend->flag(r));
    EXPECT_EQ(marks, (QStringList{"0", "2", "2"}));  // minus 7 on 5 skipped
  }
  EXPECT_EQ(amendments(dec(11)), (QStringList{"AM000002|A1|SUB01||2012-12-11|5|3|0|8|1",
                                              "AM000003|A2|SUB09||2012-12-11|0|4|0|4|1"}));
  QStringList flags;
  for (const QString& r : stored()) flags << r.section('|', 0, 0) + ":" + r.section('|', -1);
  // The skipped row is still taken: it was transferred without a change.
  EXPECT_EQ(flags, (QStringList{"PA000001:1", "PA000002:1", "PA000003:1", "PA000004:0", "PA000005:0"}));
  frmPromoterAmendConfirmation again;
  EXPECT_EQ(again.GrAmend->rows(), 0);
}

// The rows up to the date listed while a second workstation holds them: Show, Select All and
// Transfer are off while they are read and back as they were however the listing ends.
TEST_F(CanvassedTest, WhileTheRowsAreListedTheButtonsThatActOnThemAreDisabled) {
  PromoterAmendmentStore store{workingCopiesScope()};
  store.save(db(), {dec(9), "A1", "S1", "SUB01", "CP00000001", 3, "P1"});
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::ListingEnd end : {test::ListingEnd::Listed, test::ListingEnd::Stopped, test::ListingEnd::Failed}) {
    frmPromoterAmendConfirmation w;
    w.show();
    w.waitForTransfer();
    ASSERT_EQ(w.GrAmend->rows(), 1);
    test::expectButtonsHeldWhileListing(plat(), w, circDb, "promoter_amendment", end);
  }
}

// The rows listed as the window opens, stopped while a second workstation holds them: the bar
// says so, and a click on the transfer date lists them again.
TEST_F(CanvassedTest, AStoppedFirstListingSaysSoAndTheDateListsAgain) {
  PromoterAmendmentStore store{workingCopiesScope()};
  store.save(db(), {dec(9), "A1", "S1", "SUB01", "CP00000001", 3, "P1"});
  db().exec("SET SESSION lock_wait_timeout = 5");
  test::expectStoppedFirstListingSaysSoAndListsAgain<frmPromoterAmendConfirmation>(plat(), circDb,
                                                                                  "promoter_amendment", 1);
}

TEST(CanvassedChecks, EachFieldRefusedInTheWindowsOrder) {
  const CanvassedEntry complete{"Ravi Stores", 5, "Thomas", "P1", "Joseph", "CP00000001"};
  const QString promoter = "Please Select the Promoter.   @TxPromoterCode";
  const struct {
    const char* what;
    std::function<void(CanvassedEntry&)> change;
    QString refusal;
  } cases[] = {
      {"complete", [](CanvassedEntry&) {}, "ok"},
      {"copies taken off", [](CanvassedEntry& e) { e.copies = -3; }, "ok"},
      {"no agent found", [](CanvassedEntry& e) { e.agentName = " "; }, "Please Select Agent.   @TxAgentCode"},
      {"no agent and no copies: the agent first",
       [](CanvassedEntry& e) {
         e.agentName.clear();
         e.copies = 0;
       },
       "Please Select Agent.   @TxAgentCode"},
      {"no copies", [](CanvassedEntry& e) { e.copies = 0; }, "Please Enter Copies.   @TxCopies"},
      {"no subscriber", [](CanvassedEntry& e) { e.subscriberName.clear(); },
       "Please Select the Subscriber.   @TxSubscriberName"},
      {"no promoter", [](CanvassedEntry& e) { e.promoterCode = " "; }, promoter},
      {"a promoter typed without its name found", [](CanvassedEntry& e) { e.promoterName.clear(); }, promoter},
      {"no copy type", [](CanvassedEntry& e) { e.copyType = " "; }, "Please Select the Copy Type.   @TxCopyType"},
  };
  for (const auto& c : cases) {
    CanvassedEntry e = complete;
    c.change(e);
    const FieldCheck r = checkCanvassedChange(e);
    EXPECT_EQ(r.ok() ? QStringLiteral("ok") : r.message + "@" + r.field, c.refusal) << c.what;
  }
}

// A change the window would refuse is refused by the store itself, whoever hands it in: no row
// and no code taken.
TEST_F(CanvassedTest, TheWindowsChecksRefuseInsideTheSaveStoringNothingAndTakingNoCode) {
  const struct {
    const char* what;
    CanvassedChange change;
    QString refusal;
  } cases[] = {
      {"no agent", {dec(9), " ", "S1", "SUB01", "CP00000001", 3, "P1"}, "Please Select Agent.   @TxAgentCode"},
      {"no copies", {dec(9), "A1", "S1", "SUB01", "CP00000001", 0, "P1"}, "Please Enter Copies.   @TxCopies"},
      {"no subscriber", {dec(9), "A1", "S1", "", "CP00000001", 3, "P1"},
       "Please Select the Subscriber.   @TxSubscriberName"},
      {"no promoter", {dec(9), "A1", "S1", "SUB01", "CP00000001", 3, ""}, "Please Select the Promoter.   @TxPromoterCode"},
      {"no copy type", {dec(9), "A1", "S1", "SUB01", "", 3, "P1"}, "Please Select the Copy Type.   @TxCopyType"},
  };
  PromoterAmendmentStore store{workingCopiesScope()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString refusal;
    try {
      store.save(db(), c.change);
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored(), QStringList{});
    EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_PAMD_U01'").toString(), "PA000001");
  }
}

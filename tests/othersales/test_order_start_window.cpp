// The start window: the type an order needs, the retained rule, the question, and the start
// that leaves the window on the order with "Start Copy" disabled.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "OtherSalesFixture.h"
#include "othersales/ui/frmOSActivate.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

class StartWindow : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
              " ('U01', 'ZAV', 'AMEND', '2012-11-10')");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001'),"
              " ('T_ZAV_AMD_U01', 'TA000001')");
  }
  void open(frmOSActivate& w, const QString& code) {
    w.show();
    ctx().SelectedCode = code;
    w.CmCancel_Click();
    plat().clear();
  }
  QString started(const QString& code) {
    return rows("SELECT jx_start_flag, jx_type FROM circ_jx WHERE jx_code = ?", {code}).value(0);
  }
  int amendments() { return rows("SELECT amendment_code FROM amendment").size(); }
};

TEST_F(StartWindow, AnOrderWithoutTypeNeedsOneAndOldOrdersAreNotRetained) {
  addEntry("JX1", "jx_crm_flag = 1, jx_type = 100, created_date = '2018-06-01', jx_end_flag = 0");
  frmOSActivate w;
  open(w, "JX1");
  EXPECT_TRUE(w.CmStart->isEnabled());
  EXPECT_TRUE(w.CbStatus->isEnabled());
  EXPECT_EQ(w.CbStatus->currentIndex(), -1);
  w.CmStart->click();
  EXPECT_EQ(plat().texts(), QStringList{frmOSActivate::kSelectStatus});
  w.CbStatus->setCurrentIndex(1);
  plat().clear();
  w.CmStart->click();
  EXPECT_EQ(plat().texts(), QStringList{frmOSActivate::kNoRetain});
  // No to the question writes nothing and keeps the button.
  w.CbStatus->setCurrentIndex(0);
  plat().clear();
  plat().answer(false);
  w.CmStart->click();
  EXPECT_EQ(plat().texts(), QStringList{frmOSActivate::kStartQuestion});
  EXPECT_EQ(started("JX1"), "0|100");
  EXPECT_TRUE(w.CmStart->isEnabled());
  EXPECT_EQ(amendments(), 0);
}

TEST_F(StartWindow, StartsTheOrderAndStaysOnIt) {
  addEntry("JX1", "jx_crm_flag = 1, jx_type = 1, jx_start_date = '2012-11-01', jx_end_flag = 0, created_date = '2019-01-25'");
  addEntry("JX2", "jx_crm_flag = 1, jx_start_flag = 1");
  frmOSActivate w;
  open(w, "JX1");
  EXPECT_EQ(w.CbStatus->currentText(), "Retain");
  EXPECT_FALSE(w.CbStatus->isEnabled());
  plat().answer(true);
  w.CmStart->click();
  EXPECT_EQ(plat().texts(), (QStringList{frmOSActivate::kStartQuestion, frmOSActivate::kStarted}));
  EXPECT_EQ(started("JX1"), "1|1");
  EXPECT_EQ(amendments(), 1);
  EXPECT_FALSE(w.CmStart->isEnabled());
  // A started order handed over next cannot be started; the open window shows it.
  open(w, "JX2");
  EXPECT_EQ(w.TxJXCode->text(), "JX2");
  EXPECT_FALSE(w.CmStart->isEnabled());
  // A year other than the default one is refused before anything is asked.
  open(w, "JX1");
  ctx().FinDefault = false;
  w.CmStart->setEnabled(true);
  w.CmStart->click();
  EXPECT_EQ(plat().texts(), QStringList{"You Are Not Allowed to Modify the Data of this Financial Year.   "});
}

// Another workstation decides on, changes or starts the order while this window asks whether to
// start it (after the window's own checks, before its start): nothing is started, the window
// says why and shows the order as stored, and the call centre can still decide on it.
TEST_F(StartWindow, AStartRereadsTheOrderUnderLockAndStartsOnlyWhatWasApprovedAndShown) {
  struct Case {
    const char* name;
    QString elsewhere;  // on circ_jx of the order
    QString message;
    bool startAfter;  // "Start Copy" once shown again
  };
  const std::vector<Case> cases{
      {"rejected", "jx_crm_flag = 2", frmOSActivate::kNoLongerApproved, false},
      {"reset", "jx_crm_flag = 0, jx_crm_by = '0', jx_crm_date = NULL", frmOSActivate::kNoLongerApproved, false},
      {"put on hold", "jx_crm_flag = 4", frmOSActivate::kNoLongerApproved, false},
      {"copies changed", "jx_copies = 9", EntryForm::kChangedElsewhere, true},
      {"sale type changed", "jx_copy_type = 'CP00000054'", EntryForm::kChangedElsewhere, true},
      {"started there", "jx_start_flag = 1", frmOSActivate::kStartedElsewhere, false},
  };
  addSaleType("CP00000054");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString code = QString("JX%1").arg(++n);
    addEntry(code, "jx_crm_flag = 1, jx_start_date = '2012-11-01', jx_end_flag = 1");
    frmOSActivate w;
    open(w, code);
    ASSERT_TRUE(w.CmStart->isEnabled());
    changeOrderAtQuestion(code, c.elsewhere);
    plat().answer(true);
    w.CmStart->click();
    plat().onShow = nullptr;
    EXPECT_EQ(plat().texts(), (QStringList{frmOSActivate::kStartQuestion, c.message}));
    EXPECT_EQ(rows("SELECT jx_start_by, jx_start_date FROM circ_jx WHERE jx_code = ?", {code}),
              QStringList{"|2012-11-01"});
    EXPECT_EQ(rows("SELECT amendment_code FROM amendment WHERE amendment_scheme_code = ?", {code}), QStringList{});
    EXPECT_EQ(rows("SELECT amendment_code FROM temp_amendment WHERE amendment_scheme_code = ?", {code}), QStringList{});
    EXPECT_EQ(rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = ?", {code}), QStringList{});
    EXPECT_EQ(w.CmStart->isEnabled(), c.startAfter);
    if (c.startAfter) {
      // Shown afresh: a start now starts what is shown.
      plat().clear();
      plat().answer(true);
      w.CmStart->click();
      EXPECT_EQ(plat().lastText(), frmOSActivate::kStarted);
      EXPECT_EQ(rows("SELECT COUNT(*) FROM temp_amendment WHERE amendment_scheme_code = ?", {code}), QStringList{"1"});
    }
  }
}

// An order handed over that the call centre has not approved (or no longer) is not offered.
TEST_F(StartWindow, OnlyAnApprovedOrderOffersItsStart) {
  addEntry("JX1", "jx_crm_flag = 2");
  addEntry("JX2", "jx_crm_flag = 1");
  frmOSActivate w;
  open(w, "JX1");
  EXPECT_FALSE(w.CmStart->isEnabled());
  open(w, "JX2");
  EXPECT_TRUE(w.CmStart->isEnabled());
}

}  // namespace
}  // namespace circ::test

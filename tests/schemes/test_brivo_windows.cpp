// The evening paper's entry windows: a My Brivo entry picked through its lookups and saved,
// the edit rights with their canvasser lock and closed periods, and a QPN entry with its amount.
#include <gtest/gtest.h>

#include "BrivoFixture.h"
#include "support/LookupAnswer.h"
#include "common/core/Audit.h"
#include "common/ui/frmListView.h"
#include "schemes/ui/frmBRVSchemeDetails.h"
#include "schemes/ui/frmMyBrivo.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class BrivoWindowsTest : public BrivoFixture {
 protected:
  // Presses F1 in `box` and takes the lookup's row that `search` finds.
  void pick(QLineEdit* box, const QString& search) {
    answerNextLookup(search);
    QTest::keyClick(box, Qt::Key_F1);
  }
  void enterMyBrivo(frmMyBrivo& w, const QDate& from) {
    pick(w.TxSchemeCode, "YEARLY");
    pick(w.TxSubscriberCode, "FIRST");
    w.DtStartDate->setDate(from);
    w.CbCancassedBy->setCurrentIndex(2);
    retype(w.TxCanvasName, "CANVASSER");
  }
};

TEST_F(BrivoWindowsTest, AMyBrivoEntryTakesTheSchemesCopies) {
  frmMyBrivo w;
  w.show();
  // The scheme entry's own actions are not the evening paper's; its scheme boxes are.
  for (QWidget* shown : std::initializer_list<QWidget*>{w.TxSchemeCode, w.TxSchemeName, w.TxCopyType, w.TxDept})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  for (QWidget* hidden : std::initializer_list<QWidget*>{w.CmPause, w.CmRenew, w.CmEditCan, w.ChAddress, w.TxShakhacode})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "ZWU0100000001");
  enterMyBrivo(w, dec(11));
  EXPECT_EQ(w.TxSchemeName->text(), "YEARLY");
  EXPECT_EQ(w.TxCopies->text(), "2");
  EXPECT_EQ(w.DTEndDate->date(), QDate(2013, 12, 11));
  EXPECT_EQ(w.LbAgentCode->text(), "A1");
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(amendments("ZWU0100000001"), QStringList{"ZAV|2012-12-11|0|2|0|2|CP00000100"});
  EXPECT_EQ(staged("ZWU0100000001"), QStringList{"ZAV|2013-12-11|2|0|2|0|2|CP00000100"});
  EXPECT_EQ(lines("ZWU0100000001"), QStringList{"ZAV|CP00000100|2"});

  // Handed over to a new window, the entry shows with its copies and canvasser.
  ctx().SelectedCode = "ZWU0100000001";
  frmMyBrivo again;
  EXPECT_EQ(again.TxCopies->text(), "2");
  EXPECT_EQ(again.TxCanvasName->text(), "CANVASSER");
  EXPECT_EQ(again.CbCancassedBy->currentText(), "Others");
  EXPECT_FALSE(again.LbPaused->isVisible());
}

TEST_F(BrivoWindowsTest, CanvasserKindOthersIsTypedByName) {
  frmMyBrivo w;
  w.show();
  w.CmNew_Click();
  w.CbCancassedBy->setCurrentIndex(0);
  emit w.CbCancassedBy->activated(0);
  EXPECT_TRUE(w.TxCanvasCode->isEnabled());
  w.TxCanvasCode->setText("A9");
  w.CbCancassedBy->setCurrentIndex(2);
  emit w.CbCancassedBy->activated(2);
  EXPECT_TRUE(w.TxCanvasCode->text().isEmpty());
  EXPECT_FALSE(w.TxCanvasCode->isEnabled());
}

TEST_F(BrivoWindowsTest, EditFollowsItsRightsAndTheClosedPeriod) {
  const QString serial = saveBrivoEntry(db(), brivo("SCA", dec(11), 2)).serial;
  ASSERT_FALSE(serial.isEmpty());
  const struct {
    const char* name;
    QString user;
    bool defaultYear;
    QDate closedTo;  // invalid: the fixture's 10 Dec
    QString message;
    bool editing, canvasserOpen, startOpen, eventOpen;
  } cases[]{
      // An edit never opens the start date: the copies follow it only through their own actions.
      {"editor", "1", true, {}, "", true, true, false, true},
      {"editor in an older year", "1", false, {}, "", true, true, false, true},
      {"canvasser locked", "43", true, {}, "", true, false, false, true},
      {"not an editor", "9", true, {}, kEditNotPermittedMessage, false, false, false, false},
      {"not an editor, older year", "9", false, {}, kYearClosedMessage, false, false, false, false},
      {"start closed", "1", true, dec(11), startClosedEditMessage(dec(11)), true, true, false, true},
      {"expired", "1", true, QDate(2013, 1, 11), kExpiredEditMessage, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_finalize");
    closeUpTo(c.closedTo.isValid() ? c.closedTo : dec(10));
    ctx().UserId = c.user;
    ctx().FinDefault = c.defaultYear;
    ctx().SelectedCode = serial;
    frmMyBrivo w;
    w.show();
    plat().clear();
    w.CmEdit->click();
    EXPECT_EQ(plat().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(w.EditMode(), c.editing);
    EXPECT_EQ(w.TxCanvasName->isEnabled(), c.canvasserOpen);
    EXPECT_EQ(w.DtStartDate->isEnabled(), c.startOpen);
    EXPECT_EQ(w.TxEventCode->isEnabled(), c.eventOpen);
    if (!c.editing) continue;
    // The details are stored; the copies stay as they were.
    retype(w.TxRegNo, QString("R-") + c.user);
    w.TxIncPaid->setValue(Money::parse("5"));
    plat().clear();
    w.CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(rows("SELECT CONCAT(sch_reg_no, '|', sch_inc_paid) FROM circ_schemedet WHERE sch_slno = ?", {serial}),
              QStringList{QString("R-%1|5.00").arg(c.user)});
    EXPECT_EQ(amendments(serial), QStringList{"ZAV|2012-12-11|0|2|0|2|CP00000100"});
  }
}

TEST_F(BrivoWindowsTest, AQpnEntryNeedsAnAmountAndChangesNoCopies) {
  frmBRVSchemeDetails w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.windowTitle(), "Brivo QPN");
  EXPECT_EQ(w.LbSerialNo->text(), "BSDU0100000001");
  pick(w.TxSchemeCode, "QPN");
  EXPECT_EQ(w.TxSchemeCode->text(), "SCTVM00000120");
  EXPECT_EQ(w.TxSchemeName->text(), "QPN");
  pick(w.TxSubscriberCode, "FIRST");
  w.CbCancassedBy->setCurrentIndex(1);
  retype(w.TxCanvasName, "PROMOTER");
  w.DtIns->setDate(dec(6));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kAmountMissingMessage});
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  w.TxAmount->setValue(Money::parse("300"));
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_from_date, sch_to_date, sch_net_amt, sch_can_flag) FROM circ_schemedet"
                 " WHERE sch_slno = 'BSDU0100000001'"),
            QStringList{"2012-12-06|2012-12-06|300.00|1"});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM temp_amendment").toInt() + db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 0);

  // Edit is closed in an older year for every user.
  ctx().FinDefault = false;
  plat().clear();
  w.CmEdit->click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  ctx().FinDefault = true;
  ctx().SelectedCode = "BSDU0100000001";
  frmBRVSchemeDetails shown;
  EXPECT_EQ(shown.DtIns->date(), dec(6));
  EXPECT_EQ(shown.TxAmount->value(), Money::parse("300"));
  EXPECT_EQ(shown.CbCancassedBy->currentText(), "Promoter");
}

}  // namespace

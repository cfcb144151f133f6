// The evening paper's entry windows: a My Brivo entry picked through its lookups and saved,
// the edit rights with their canvasser lock and closed periods, and a QPN entry with its amount.
#include <gtest/gtest.h>

#include "BrivoFixture.h"
#include "FieldCaption.h"
#include "support/LookupAnswer.h"
#include "common/core/Audit.h"
#include "common/ui/FormParts.h"
#include "common/ui/frmListView.h"
#include "schemes/ui/frmBRVSchemeDetails.h"
#include "schemes/ui/frmMyBrivo.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QBoxLayout>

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
  // An entry whose end is closed, shown in My Brivo and opened by Edit (EditMode clear).
  std::unique_ptr<frmMyBrivo> expiredInEdit(QString* serial) {
    *serial =
        saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 2))
            .serial;
    closeUpTo(QDate(2013, 1, 11));
    ctx().SelectedCode = *serial;
    auto w = std::make_unique<frmMyBrivo>();
    w->show();
    w->CmEdit->click();
    EXPECT_FALSE(w->EditMode());
    return w;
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
  const QString serial =
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 2))
          .serial;
  ASSERT_FALSE(serial.isEmpty());
  const struct {
    const char* name;
    QString user;
    bool defaultYear;
    QDate closedTo;  // invalid: the fixture's 10 Dec
    QString message;
    bool editing, canvasserOpen, startOpen, eventOpen;
  } cases[]{
      // The start date opens with the rest; only the details are stored.
      {"editor", "1", true, {}, "", true, true, true, true},
      {"editor in an older year", "1", false, {}, "", true, true, true, true},
      {"canvasser locked", "43", true, {}, "", true, false, true, true},
      {"not an editor", "9", true, {}, kEditNotPermittedMessage, false, false, false, false},
      {"not an editor, older year", "9", false, {}, kYearClosedMessage, false, false, false, false},
      {"start closed", "1", true, dec(11), startClosedEditMessage(dec(11)), true, true, false, true},
      // The end closed: the edit goes on without EditMode (its Save is told apart below).
      {"expired", "1", true, QDate(2013, 1, 11), kExpiredEditMessage, false, false, false, false},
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

// New and then Cancel leave the previewed serial on view, but no entry: the one another
// workstation stores under it meanwhile is not edited through this window.
TEST_F(BrivoWindowsTest, NewThenCancelLeavesNoEntryToEdit) {
  frmMyBrivo w;
  w.show();
  w.CmNew_Click();
  const QString previewed = w.LbSerialNo->text();
  ASSERT_EQ(previewed, "ZWU0100000001");
  enterMyBrivo(w, dec(11));
  w.CmCancel_Click();
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    ASSERT_EQ(saveBrivoEntry(other, WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                             brivo("SCA", dec(11), 2))
                  .serial,
              previewed);
  }
  const QString theirs = "SELECT CONCAT(sch_reg_no, '|', sch_can_name, '|', sch_sub_code) FROM circ_schemedet WHERE sch_slno = ?";
  const QStringList before = rows(theirs, {previewed});
  plat().clear();
  w.CmEdit->click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows(theirs, {previewed}), before);

  // Loaded, it is edited as before.
  ctx().SelectedCode = previewed;
  w.CmCancel_Click();
  w.CmEdit->click();
  EXPECT_TRUE(w.EditMode());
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

// The captions of the evening paper's two entry windows, their boxes selecting their text on
// entry, and a focused button answering Enter with its click. The QPN window shows one
// insertion date in place of the start and end dates, its amount labelled beside it.
TEST_F(BrivoWindowsTest, CaptionsSelectionAndButtonsOnEnter) {
  frmMyBrivo w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const QList<std::pair<QWidget*, QString>> captions{
      {w.TxRegNo, "Register No"},           {w.DtStartDate, "Start Date"},       {w.DTEndDate, "End Date"},
      {w.TxIncAmt, "Incentive Amount"},     {w.TxIncPaid, "Incentive Paid"},     {w.CbCancassedBy, "Canvassed By"},
      {w.TxCanvasCode, "Canvassed By"}};  // the code has no caption of its own
  for (const auto& [box, text] : captions) EXPECT_EQ(captionOf(box), text) << box->objectName().toStdString();
  w.CmNew_Click();
  w.TxRegNo->setText("R-1");
  w.TxIncAmt->setValue(Money::parse("4"));
  for (QLineEdit* b : {w.TxRegNo, static_cast<QLineEdit*>(w.TxIncAmt), static_cast<QLineEdit*>(w.TxIncPaid)}) {
    w.CmNew->setFocus();
    b->setFocus();
    EXPECT_EQ(b->selectedText(), b->text()) << b->objectName().toStdString();
  }
  w.CmCancel->setFocus();
  QTest::keyClick(w.CmCancel, Qt::Key_Return);
  EXPECT_EQ(w.CmNew->text(), "New - F2");

  frmBRVSchemeDetails q;
  q.show();
  for (QWidget* hidden : std::initializer_list<QWidget*>{q.DtStartDate, q.DTEndDate}) EXPECT_FALSE(hidden->isVisible());
  for (QLabel* l : q.findChildren<QLabel*>())
    EXPECT_FALSE(l->isVisible() && (l->text() == "Start Date" || l->text() == "End Date")) << l->text().toStdString();
  EXPECT_EQ(captionOf(q.DtIns), "Insertion Date");
  EXPECT_EQ(captionOf(q.TxAmount), "Amount");
  EXPECT_EQ(captionOf(q.TxIncPaid), "Incentive Paid");
  // The amount and the copy type are not switched by the mode.
  q.CmCancel_Click();
  EXPECT_TRUE(q.TxAmount->isEnabled());
  EXPECT_TRUE(q.TxCopyType->isEnabled());
}

// An entry whose end is closed: Edit leaves EditMode clear, and its Save goes the way of a new
// entry's, which finds the start closed, says so, stores the details alone and returns to view.
TEST_F(BrivoWindowsTest, AnExpiredEntrysSaveStoresItsDetailsThroughTheClosedStart) {
  QString serial;
  const auto shown = expiredInEdit(&serial);
  frmMyBrivo& w = *shown;
  for (QWidget* open : std::initializer_list<QWidget*>{w.TxRegNo, w.TxIncAmt, w.TxIncPaid, w.TxRemarks, w.DTEndDate})
    EXPECT_TRUE(open->isEnabled()) << open->objectName().toStdString();
  retype(w.TxRegNo, "R-9");
  w.TxIncPaid->setValue(Money::parse("7"));
  retype(w.TxRemarks, " late ");
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(11))});
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_reg_no, sch_inc_paid, sch_remarks) FROM circ_schemedet"),
            QStringList{"R-9|7.00|late"});
  EXPECT_EQ(series("ZW_U01"), "ZWU0100000002");
}

// The same Save over an entry another workstation changed after it was shown: the closed start
// is said, then the change elsewhere; nothing of the details is written and the entry is shown
// as stored, in view.
TEST_F(BrivoWindowsTest, AnExpiredEntrysDetailsGoOnlyOverTheEntryAsShown) {
  QString serial;
  const auto shown = expiredInEdit(&serial);
  frmMyBrivo& w = *shown;
  w.TxIncPaid->setValue(Money::parse("7"));
  retype(w.TxRemarks, "late");
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_schemedet SET sch_reg_no = 'THEIRS' WHERE sch_slno = ?", {serial});
  }
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), (QStringList{startFinalizedMessage(dec(11)), EntryForm::kChangedElsewhere}));
  const QString stored = "SELECT CONCAT_WS('|', sch_reg_no, sch_inc_paid, sch_remarks) FROM circ_schemedet";
  EXPECT_EQ(rows(stored), QStringList{"THEIRS|0.00|"});
  EXPECT_EQ(w.TxRegNo->text(), "THEIRS");
  EXPECT_EQ(w.state(), EntryForm::State::Browse);

  // Made again over the entry as stored, the details go in.
  w.CmEdit->click();
  w.TxIncPaid->setValue(Money::parse("7"));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(11))});
  EXPECT_EQ(rows(stored), QStringList{"THEIRS|7.00|"});
}

// A new entry starting on a closed day: refused, nothing stored, the window back in view with
// what was typed; a scheme head without products gets its entry and no copies.
TEST_F(BrivoWindowsTest, NewEntriesOnAClosedDayOrWithoutProducts) {
  frmMyBrivo w;
  w.show();
  w.CmNew_Click();
  enterMyBrivo(w, dec(10));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(10))});
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(w.TxCanvasName->text(), "CANVASSER");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 0);
  EXPECT_EQ(series("ZW_U01"), "ZWU0100000001");

  db().exec("DELETE FROM circ_schemedetails WHERE sdet_sch_code = 'SCA'");
  w.CmNew_Click();
  enterMyBrivo(w, dec(12));
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(count("circ_schemedet", "ZWU0100000001"), 1);
  EXPECT_EQ(count("temp_amendment", "ZWU0100000001") + count("amendment", "ZWU0100000001"), 0);
}

// Showing an entry: its state marker, what New keeps and stops, and the joins an entry needs.
TEST_F(BrivoWindowsTest, ShownEntriesTheirMarkerAndNew) {
  const QString serial =
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 2))
          .serial;
  const struct {
    const char* name;
    int status;
    QDate to;
    QString marker;
    bool blinking;
  } cases[]{{"live though past its end", 0, dec(1), "Expired", false},
            {"paused", 1, today().addDays(1), "Paused", true},
            {"expired today", 1, today(), "Expired", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("UPDATE circ_schemedet SET sch_status = ?, sch_to_date = ?, sch_remarks = 'KEEP' WHERE sch_slno = ?",
              {c.status, c.to, serial});
    ctx().SelectedCode = serial;
    frmMyBrivo w;
    w.show();
    EXPECT_EQ(w.LbAgentName->text(), "FIRST AGENT");
    EXPECT_EQ(w.TxCopyType->text(), "CP00000100");
    EXPECT_EQ(w.LbPaused->text(), c.marker);
    EXPECT_EQ(w.Timer1->isActive(), c.blinking);
    const bool shownBefore = w.LbPaused->isVisible();
    w.CmNew_Click();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.LbPaused->isVisible(), shownBefore);
    EXPECT_EQ(w.TxRemarks->text(), "KEEP");
    EXPECT_EQ(w.TxCopies->text(), "2");
    EXPECT_TRUE(w.TxSchemeCode->text().isEmpty());
  }
  // Without its agent the entry is not shown at all.
  db().exec("DELETE FROM circ_agmaster");
  ctx().SelectedCode = serial;
  frmMyBrivo none;
  EXPECT_TRUE(none.TxSchemeCode->text().isEmpty());
}

// An entry shown in the open window after another: no marker or timer of the one before, an
// entry not shown at all leaves the window as its opening did, and the window keeps its own
// captions.
TEST_F(BrivoWindowsTest, AnEntryShownAfterAnotherKeepsNothingOfIt) {
  const QString paused =
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 2))
          .serial;
  const QString live =
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 3))
          .serial;
  db().exec("UPDATE circ_schemedet SET sch_status = 1, sch_to_date = ? WHERE sch_slno = ?", {today().addDays(5), paused});
  frmMyBrivo w;
  w.show();
  const QString heading = w.LbHeading->text();
  ctx().SelectedCode = paused;
  w.CmCancel_Click();
  ASSERT_EQ(w.LbPaused->text(), "Paused");
  ASSERT_TRUE(w.Timer1->isActive());
  w.LbPaused->show();  // as the blinking may have left it
  ctx().SelectedCode = live;
  w.CmCancel_Click();
  EXPECT_EQ(w.LbSerialNo->text(), live);
  EXPECT_EQ(w.TxCopies->text(), "3");
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_FALSE(w.LbPaused->isVisible());
  EXPECT_EQ(w.LbPaused->text(), "Expired");
  EXPECT_EQ(w.LbHeading->text(), heading);
  // An entry without its scheme's copy type is not shown: nothing of the one before stays.
  db().exec("UPDATE circ_schemedet SET sch_code = 'NONE' WHERE sch_slno = ?", {paused});
  ctx().SelectedCode = paused;
  w.CmCancel_Click();
  for (QLineEdit* b : {w.TxSchemeCode, w.TxSubscriberCode, w.TxCopies, w.TxCanvasName})
    EXPECT_EQ(b->text(), "") << b->objectName().toStdString();
  EXPECT_EQ(w.LbSerialNo->text(), "");

  // The QPN window keeps its own heading and insertion row through a hand-over.
  frmBRVSchemeDetails q;
  q.show();
  ctx().SelectedCode = live;
  q.CmCancel_Click();
  EXPECT_EQ(q.LbHeading->text(), "BRIVO QPN");
  EXPECT_EQ(q.windowTitle(), "Brivo QPN");
}

// A lookup that finds nothing leaves its code box and what depends on it empty.
TEST_F(BrivoWindowsTest, ALookupFindingNothingEmptiesItsBoxes) {
  frmMyBrivo w;
  w.show();
  w.CmNew_Click();
  pick(w.TxSchemeCode, "YEARLY");
  pick(w.TxSubscriberCode, "FIRST");
  ASSERT_EQ(w.LbAgentCode->text(), "A1");
  EXPECT_EQ(w.LbAgentName->text(), "   FIRST AGENT");
  retype(w.TxSchemeCode, "NO SUCH");
  QTest::keyClick(w.TxSchemeCode, Qt::Key_F1);
  retype(w.TxSubscriberCode, "NO SUCH");
  QTest::keyClick(w.TxSubscriberCode, Qt::Key_F1);
  for (QLineEdit* b : {w.TxSchemeCode, w.TxSchemeName, w.TxCopyType, w.TxSubscriberCode, w.TxSubscriberName})
    EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
  EXPECT_TRUE(w.LbAgentCode->text().isEmpty());
}

// Enter walks each window's entry in its own order.
TEST_F(BrivoWindowsTest, EnterWalksEachWindowInItsOrder) {
  const auto enterIn = [](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  {
    frmMyBrivo w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CmNew_Click();
    const QList<std::pair<QWidget*, QWidget*>> steps{
        {w.TxRegNo, w.TxSchemeCode},   {w.TxSchemeCode, w.TxSubscriberCode}, {w.TxSubscriberCode, w.CbCancassedBy},
        {w.CbCancassedBy, w.TxCanvasCode}, {w.TxCanvasCode, w.DTCan},        {w.DTCan, w.DtStartDate},
        {w.DtStartDate, w.TxIncAmt},   {w.TxIncAmt, w.TxIncPaid},            {w.TxIncPaid, w.TxEventCode},
        {w.TxEventCode, w.CmNew},      {w.TxRemarks, w.CmNew}};
    for (const auto& [from, to] : steps) EXPECT_EQ(enterIn(from), to) << from->objectName().toStdString();
    w.CbCancassedBy->setCurrentIndex(2);
    EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasName);
    EXPECT_EQ(enterIn(w.TxCanvasName), w.DtStartDate);
    w.TxSubscriberCode->setEnabled(false);
    EXPECT_EQ(enterIn(w.TxSchemeCode), w.CbCancassedBy);
  }
  frmBRVSchemeDetails q;
  q.show();
  q.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
  q.CmNew_Click();
  const QList<std::pair<QWidget*, QWidget*>> steps{
      {q.TxCanvasCode, q.DTCan}, {q.DTCan, q.DtIns},          {q.DtIns, q.TxAmount},     {q.TxAmount, q.TxIncAmt},
      {q.TxIncPaid, q.TxEventCode}, {q.TxEventCode, q.TxRemarks}, {q.TxRemarks, q.CmNew}};
  for (const auto& [from, to] : steps) EXPECT_EQ(enterIn(from), to) << from->objectName().toStdString();
  q.CbCancassedBy->setCurrentIndex(2);
  EXPECT_EQ(enterIn(q.CbCancassedBy), q.TxCanvasName);
  EXPECT_EQ(enterIn(q.TxCanvasName), q.TxCanvasName);
}

}  // namespace

// The enrolment windows' subscriber lookups list a large unit's first 16000 subscribers by code
// and search with the text as it was typed.
TEST_F(BrivoWindowsTest, SubscriberLookupsListTheFirstSubscribersByCode) {
  const QString digit = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4"
                        " UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)";
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_pdt_code) SELECT 'U01',"
            " CONCAT('C', LPAD(n, 5, '0')), 'BULK', 'BRV' FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d +"
            " 10000 * f.d + 1 AS n FROM " + digit + " a, " + digit + " b, " + digit + " c, " + digit + " e, " + digit +
            " f) k WHERE n <= 16001");
  frmSchemeDetails details;
  frmMyBrivo brivo;
  frmBRVSchemeDetails qpn;
  for (frmSchemeDetails* w : std::initializer_list<frmSchemeDetails*>{&details, &brivo, &qpn}) {
    SCOPED_TRACE(w->objectName().toStdString());
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CmNew_Click();
    plat().clear();
    const ShownLookup all = pressF1(w->TxSubscriberCode, "");
    ASSERT_EQ(all.rows.size(), kSubscriberLookupCap);
    EXPECT_EQ(all.rows.first(), "C00001");
    EXPECT_EQ(all.rows.last(), "C16000");
    w->CmCancel_Click();
    w->hide();
  }
  // The text as typed: "FIRST " with its blank names no subscriber.
  const auto found = [&](const LookupRequest& r) { return db().query(r.sql, r.params).next(); };
  EXPECT_TRUE(found(subscriberLookup(WorkingYear::current(), "FIRST")));
  EXPECT_FALSE(found(subscriberLookup(WorkingYear::current(), "FIRST ")));
  EXPECT_FALSE(found(brivoSubscriberLookup(WorkingYear::current(), "FIRST ", false)));
}

// The row of buttons below each entry window reads, left to right, New, Edit, Disable, Cancel
// and Close; the scheme window's address mark stands with its actions on the entry shown.
TEST_F(BrivoWindowsTest, DisableStandsWithTheEntryButtons) {
  frmSchemeDetails details;
  frmMyBrivo brivo;
  frmBRVSchemeDetails qpn;
  for (frmSchemeDetails* w : std::initializer_list<frmSchemeDetails*>{&details, &brivo, &qpn}) {
    SCOPED_TRACE(w->objectName().toStdString());
    QBoxLayout* bar = layoutHolding(w, w->CmNew);
    ASSERT_NE(bar, nullptr);
    QStringList captions;
    for (int i = 0; i < bar->count(); ++i)
      if (auto* b = qobject_cast<QPushButton*>(bar->itemAt(i)->widget())) captions << b->text();
    EXPECT_EQ(captions, (QStringList{"New - F2", "Edit - F3", "Disable - F6", "Cancel - F8", "Close - F9"}));
  }
  EXPECT_EQ(layoutHolding(&details, details.ChAddress), layoutHolding(&details, details.CmRenew));
  details.show();
  EXPECT_TRUE(details.ChAddress->isVisible());
  EXPECT_TRUE(details.ChAddress->isEnabled());
  brivo.show();
  EXPECT_FALSE(brivo.ChAddress->isVisible());
}

// The event lookup: every event in the evening paper's window, the working product's alone in
// the QPN window; the chosen event's name beside its code.
TEST_F(BrivoWindowsTest, EventLookupsOfTheTwoWindows) {
  db().exec("INSERT INTO circ_event (unit_code, event_code, event_name, event_pdt_code) VALUES"
            " ('U01', 'EV1', 'FAIR', 'BRV'), ('U02', 'EV2', 'EXPO', 'ZAV')");
  frmMyBrivo brivo;
  frmBRVSchemeDetails qpn;
  const struct {
    frmSchemeDetails* w;
    QStringList listed;
  } cases[]{{&brivo, {"EV1", "EV2"}}, {&qpn, {"EV1"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w->objectName().toStdString());
    c.w->show();
    c.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.w));
    c.w->CmNew_Click();
    const ShownLookup shown = pressF1(c.w->TxEventCode, "FAIR");
    EXPECT_EQ(shown.title, "Event");
    EXPECT_EQ(shown.rows, c.listed);
    EXPECT_EQ((QStringList{c.w->TxEventCode->text(), c.w->TxEventName->text()}), (QStringList{"EV1", "FAIR"}));
    c.w->CmCancel_Click();
    c.w->hide();
  }
}

// An entry shown in any of the enrolment windows is saved only over the entry as it was shown:
// changed at another workstation after it was shown, the edit is refused, nothing of it is
// written and the entry is shown as stored; made again, it goes in. What the window itself
// wrote since (a pause) is its own and does not refuse the edit.
TEST_F(BrivoWindowsTest, AnEntryChangedElsewhereAfterItWasShownIsNotWrittenOver) {
  const QString serial =
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(11), 2))
          .serial;
  ASSERT_FALSE(serial.isEmpty());
  const QString stored = "SELECT CONCAT_WS('|', sch_reg_no, sch_inc_paid, sch_remarks) FROM circ_schemedet"
                         " WHERE sch_slno = ?";
  struct Case {
    const char* name;
    std::function<EntryForm*()> open;  // shows the entry handed over
    bool pauses;
  };
  std::unique_ptr<EntryForm> keep;
  const auto opened = [&]<class W>() -> EntryForm* {
    ctx().SelectedCode = serial;
    keep = std::make_unique<W>();
    keep->show();
    return keep.get();
  };
  const QList<Case> cases{{"enrolment", [&] { return opened.operator()<frmSchemeDetails>(); }, true},
                          {"My Brivo", [&] { return opened.operator()<frmMyBrivo>(); }, false},
                          {"QPN", [&] { return opened.operator()<frmBRVSchemeDetails>(); }, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("UPDATE circ_schemedet SET sch_reg_no = 'R0', sch_inc_paid = 0, sch_remarks = '', sch_status = 0"
              " WHERE sch_slno = ?",
              {serial});
    auto* w = static_cast<frmSchemeDetails*>(c.open());
    ASSERT_EQ(w->LbSerialNo->text().trimmed(), serial);
    ASSERT_EQ(w->TxRegNo->text(), "R0");
    {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec("UPDATE circ_schemedet SET sch_reg_no = 'THEIRS' WHERE sch_slno = ?", {serial});
    }
    plat().clear();
    w->CmEdit->click();
    ASSERT_EQ(w->state(), EntryForm::State::EditEntry) << plat().texts().join("|").toStdString();
    w->TxIncPaid->setValue(Money::parse("5"));
    w->CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(rows(stored, {serial}), QStringList{"THEIRS|0.00|"});
    EXPECT_EQ(w->TxRegNo->text(), "THEIRS");
    // Shown as stored, in view: no Save now would store the entry again as a new one.
    EXPECT_EQ(w->state(), EntryForm::State::Browse);

    // Made again over the entry as stored, the edit goes in.
    w->CmEdit->click();
    ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
    w->TxIncPaid->setValue(Money::parse("5"));
    plat().clear();
    w->CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(rows(stored, {serial}), QStringList{"THEIRS|5.00|"});

    if (!c.pauses) continue;
    // Its own pause is not another workstation's change.
    retype(w->TxRemarks, "AWAY");
    w->CmPause->click();
    ASSERT_EQ(rows("SELECT sch_status FROM circ_schemedet WHERE sch_slno = ?", {serial}), QStringList{"1"});
    plat().clear();
    w->CmEdit->click();
    w->TxIncPaid->setValue(Money::parse("7"));
    w->CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(rows(stored, {serial}), QStringList{"THEIRS|7.00|AWAY"});
  }
}

// The QPN window after New and then Cancel shows the previewed serial but no entry: the entry
// another workstation stores under it meanwhile keeps its dates and details.
TEST_F(BrivoWindowsTest, QpnNewThenCancelLeavesNoEntryToEdit) {
  frmBRVSchemeDetails w;
  w.show();
  w.CmNew_Click();
  const QString previewed = w.LbSerialNo->text().trimmed();
  ASSERT_EQ(previewed, "BSDU0100000001");
  w.DtIns->setDate(dec(6));
  w.CmCancel_Click();
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
               " sch_to_date, sch_can_flag, sch_can_name, sch_reg_no, sch_net_amt) VALUES ('U01', ?, 'SCTVM00000120',"
               " 'SUB1', 'BRV', '2012-12-20', '2012-12-20', 2, 'THEIRS', 'R9', 300)",
               {previewed});
  }
  const QString theirs = "SELECT CONCAT_WS('|', sch_from_date, sch_to_date, sch_reg_no, sch_can_name) FROM circ_schemedet"
                         " WHERE sch_slno = ?";
  const QStringList before = rows(theirs, {previewed});
  plat().clear();
  w.CmEdit->click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  w.CmNew_Click();
  w.CmCancel_Click();
  EXPECT_EQ(rows(theirs, {previewed}), before);
}

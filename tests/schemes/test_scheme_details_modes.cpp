// The enrolment window as its tables give it: the renewal's own path, an entry loaded by one
// query, the mode table of Renew, Pause and Restart, the year rule of every Save, Change Scheme's
// rights at the first click, the fields with their lookups, captions and Enter moves, and where
// a pause leaves the Remarks box and the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "FieldCaption.h"
#include "SchemeFixture.h"
#include "common/core/Audit.h"
#include "common/ui/WindowHelpers.h"
#include "schemes/ui/SchemeDialogs.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeDetailsModesTest : public SchemeFixture {
 protected:
  void TearDown() override {
    for (const char* n : {"frmPayments"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    SchemeFixture::TearDown();
  }
  // The window showing `serial`, as a list hands it over.
  std::unique_ptr<frmSchemeDetails> shown(const QString& serial) {
    auto w = std::make_unique<frmSchemeDetails>();
    w->show();
    handOver(*w, serial);
    return w;
  }
  void handOver(frmSchemeDetails& w, const QString& serial) {
    ctx().SelectedCode = serial;
    w.CmCancel_Click();
    plat().clear();
  }
  // An older year's schema with the fixture's masters, the working year of the context; the
  // default year stays the fixture's own.
  QString olderYear() {
    const QString older = extraSchema("circulation");
    for (const char* t : {"circ_subscribermaster", "circ_agmaster", "circ_schememaster", "circ_schemedetails",
                          "copytypemaster"})
      db().exec("INSERT IGNORE INTO " + older + "." + t + " SELECT * FROM " + t);
    ctx().FinDb = older;
    ctx().FinDefault = false;
    return older;
  }
  // The controls' enabled states, in the order given.
  static QString enabled(const std::initializer_list<QWidget*>& ws) {
    QString out;
    for (QWidget* w : ws) out += w->isEnabled() ? '1' : '0';
    return out;
  }
};

// Renew is its own path: the phone test first, then the question; the entry stays on screen with
// its subscriber and agent closed, the canvasser, event, register number and incentives kept and
// open, today's dates and the scheme to choose again. Neither the year rule nor a rights list
// stops it, and the Save links the two enrolments across the years.
TEST_F(SchemeDetailsModesTest, RenewKeepsTheSubscriberAndLinksTheNewEnrolment) {
  // A subscriber without a phone: refused before the question, nothing changes.
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
            " sch_to_date, sch_can_flag, sch_can_name) VALUES ('U01', 'SDU0100000050', 'SCA', 'SUB2', 'BRV',"
            " '2012-01-01', '2013-01-01', 2, 'CANVASSER')");
  {
    auto w = shown("SDU0100000050");
    ASSERT_EQ(w->LbSerialNo->text(), "SDU0100000050");
    w->CmRenew->click();
    ASSERT_EQ(plat().messages.size(), 1u);
    EXPECT_EQ(plat().messages[0].text, kRenewPhoneMissingMessage);
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
    EXPECT_EQ(w->LbSerialNo->text(), "SDU0100000050");
  }

  const QString older = olderYear();
  db().exec("INSERT INTO " + older + ".circ_event (unit_code, event_code, event_name) VALUES ('U01', 'EV1', 'FAIR')");
  db().exec("INSERT INTO " + older + ".circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code,"
            " sch_from_date, sch_to_date, sch_can_flag, sch_can_name, sch_reg_no, sch_event_code, sch_inc_amt,"
            " sch_status) VALUES ('U01', 'SDU0100000900', 'SCA', 'SUB1', 'BRV', '2011-12-11', '2012-12-11', 2,"
            " 'OLD CANVASSER', 'R9', 'EV1', 25, 1)");
  ctx().UserId = "43";  // in no list of the window
  frmSchemeDetails w;
  w.show();
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  handOver(w, "SDU0100000900");
  ASSERT_EQ(w.TxSubscriberName->text(), "FIRST");
  EXPECT_EQ(w.TxEventName->text(), "FAIR");
  plat().answer(false);
  w.CmRenew->click();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Renew the Scheme No: SDU0100000900 ?"});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);

  plat().clear();
  plat().answer(true);
  w.CmRenew->click();
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Renew the Scheme No: SDU0100000900 ?"});
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_EQ(w.LbSerialNo->text(), "SDU0100000001");  // the default year's next serial, a preview
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(w.LbPaused->text(), "");
  // Kept and closed: the subscriber and its agent.
  EXPECT_EQ((QStringList{w.TxSubscriberCode->text(), w.TxSubscriberName->text(), w.LbAgentCode->text()}),
            (QStringList{"SUB1", "FIRST", "A1"}));
  EXPECT_EQ(enabled({w.TxSubscriberCode, w.TxSubscriberName}), "00");
  // Kept and open: canvasser, event, register number, incentives, remarks.
  EXPECT_EQ((QStringList{w.TxCanvasName->text(), w.TxEventCode->text(), w.TxRegNo->text(), w.TxIncAmt->text()}),
            (QStringList{"OLD CANVASSER", "EV1", "R9", "25.00"}));
  EXPECT_EQ(enabled({w.TxCanvasName, w.CbCancassedBy, w.TxEventCode, w.TxRegNo, w.TxIncAmt, w.TxIncPaid, w.TxRemarks}),
            "1111111");
  // Today's dates, all three open; the scheme emptied for a new choice.
  EXPECT_EQ(w.DtStartDate->date(), today());
  EXPECT_EQ(w.DTCan->date(), today());
  EXPECT_EQ(w.DTEndDate->date(), QDate(2013, 12, 10));
  EXPECT_EQ(enabled({w.DtStartDate, w.DTEndDate, w.DTCan, w.TxSchemeCode}), "1111");
  EXPECT_EQ((QStringList{w.TxSchemeCode->text(), w.TxSchemeName->text(), w.TxCopyType->text()}),
            (QStringList{"", "", ""}));
  // Save or Close ends the renewal.
  EXPECT_EQ(enabled({w.CmEdit, w.CmDelete, w.CmPayment, w.CmRenew, w.CmPause, w.CmRestart, w.CmCancel, w.CmClose}),
            "00000001");

  w.applyScheme("SCB");
  w.DtStartDate->setDate(dec(11));
  EXPECT_EQ(w.DTEndDate->date(), QDate(2013, 6, 11));
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_slno, sch_code, sch_sub_code, sch_old_scheme, sch_reg_no, sch_can_name,"
                 " sch_event_code, sch_from_date) FROM circ_schemedet WHERE sch_slno <> 'SDU0100000050'"),
            QStringList{"SDU0100000001|SCB|SUB1|SDU0100000900|R9|OLD CANVASSER|EV1|2012-12-11"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_renewal, sch_renewed_by, sch_renewed_date) FROM " + older +
                 ".circ_schemedet"),
            QStringList{"SDU0100000001|43|2012-12-10"});
  EXPECT_EQ(amendments("SDU0100000001"), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000101"});
}

// Loading reads the entry with one query: an entry whose subscriber is not in the working unit
// (or whose scheme has no copy type) is not shown and the window keeps the entry it showed, so
// Payments still names that entry's own subscriber; an entry that is found replaces every field.
TEST_F(SchemeDetailsModesTest, AHandOverShowsAWholeEntryOrNothing) {
  const QString first = enrol("SCA", dec(11));
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S3', 'THIRD AGENT', 'HILL'), ('U02', 'S9', 'FAR AGENT', 'FAR')");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_phone, sub_agent_code,"
            " sub_agent_serialno) VALUES ('U02', 'SUB9', 'ELSEWHERE', '9447009', 'A9', 'S9'),"
            " ('U01', 'SUB3', 'THIRD', '9447003', 'A3', 'S3')");
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code) VALUES ('SCN', 'NO TYPE', 'U01', 'BRV')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
            " sch_to_date, sch_can_flag, sch_can_name) VALUES"
            " ('U01', 'SDU0100000003', 'SCA', 'SUB9', 'BRV', '2012-12-11', '2013-12-11', 2, 'X'),"
            " ('U01', 'SDU0100000004', 'SCN', 'SUB1', 'BRV', '2012-12-11', '2013-12-11', 2, 'Y'),"
            " ('U01', 'SDU0100000005', 'SCB', 'SUB3', 'BRV', '2012-12-11', '2013-06-11', 0, 'A3')");
  auto w = shown(first);
  const auto onScreen = [&] {
    return QStringList{w->LbSerialNo->text(),  w->TxSchemeCode->text(), w->TxSchemeName->text(),
                       w->TxCopyType->text(),  w->TxSubscriberCode->text(), w->TxSubscriberName->text(),
                       w->LbAgentCode->text(), w->LbAgentSerialNo->text(),  w->LbAgentName->text(),
                       w->LbLocation->text(),  w->TxCanvasName->text()};
  };
  const QStringList firstShown{first, "SCA", "YEARLY", "CP00000100", "SUB1", "FIRST", "A1", "S1", "FIRST AGENT", "TOWN",
                               "CANVASSER"};
  ASSERT_EQ(onScreen(), firstShown);
  for (const char* missing : {"SDU0100000003", "SDU0100000004", "SDU0100000099"}) {
    handOver(*w, missing);
    EXPECT_EQ(onScreen(), firstShown) << missing;
  }
  ctx().UserId = "601";
  w->CmPayment->click();
  auto* p = qobject_cast<frmPayments*>(openWindowNamed("frmPayments"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((QStringList{p->LbSerialNo->text(), p->LbSubNo->text()}), (QStringList{first, "SUB1"}));

  handOver(*w, "SDU0100000005");
  EXPECT_EQ(onScreen(), (QStringList{"SDU0100000005", "SCB", "HALF", "CP00000101", "SUB3", "THIRD", "A3", "S3",
                                     "THIRD AGENT", "HILL", "A3"}));
  EXPECT_EQ(w->CbCancassedBy->currentText(), "Agent");
}

// The mode table: during an entry Edit, Close, Renew, Pause and Restart are closed and the end
// date follows the start date; in view Pause serves a live entry and Restart a stopped one. A
// Restart during a new entry in an older year therefore never turns the preview serial into a
// re-enrolment past the blocked product.
TEST_F(SchemeDetailsModesTest, ButtonsFollowTheModeTable) {
  const QString live = enrol("SCA", dec(11));
  const QString paused = enrol("SCB", dec(11));
  db().exec("UPDATE circ_schemedet SET sch_status = 1 WHERE sch_slno = ?", {paused});
  frmSchemeDetails w;
  w.show();
  const auto buttons = [&] {
    return enabled({w.CmEdit, w.CmClose, w.CmRenew, w.CmPause, w.CmRestart, w.CmCancel, w.DTEndDate});
  };
  // Edit Close Renew Pause Restart Cancel EndDate
  handOver(w, live);
  EXPECT_EQ(buttons(), "1111000");
  handOver(w, paused);
  EXPECT_EQ(buttons(), "1110100");
  w.CmNew_Click();
  EXPECT_EQ(buttons(), "0000010");
  w.CmCancel_Click();
  EXPECT_EQ(buttons(), "1111000");  // Cancel keeps the fields; the timer was stopped by New
  handOver(w, paused);
  w.CmEdit_Click();
  EXPECT_EQ(buttons(), "0000010");

  // An older year, a user who may enrol there, a product whose new enrolments are blocked.
  w.CmCancel_Click();
  ctx().FinDefault = false;
  ctx().ProductCode = "ZAV";
  handOver(w, paused);
  ASSERT_TRUE(w.CmRestart->isEnabled());
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kEnrolBlockedMessage});
  EXPECT_FALSE(w.CmRestart->isEnabled());
  plat().clear();
  w.CmRestart_Click();
  EXPECT_TRUE(plat().messages.empty()) << "no question: Restart is closed during an entry";
  w.applyScheme("SCA");
  w.applySubscriber("SUB1");
  retype(w.TxCanvasName, "CANVASSER");
  w.DtStartDate->setDate(dec(11));
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kEnrolBlockedMessage});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 2);
}

// A start date already closed enrols nothing and returns the window to view with what it shows;
// a re-enrolment's open fields are stored on the entry of its serial in the default year, where
// the year transfer has carried it. Neither a renewal nor a re-enrolment outlives the refusal.
TEST_F(SchemeDetailsModesTest, AClosedStartReturnsToViewAndStoresARenrolmentsFields) {
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  w.applyScheme("SCA");
  w.applySubscriber("SUB1");
  retype(w.TxCanvasName, "CANVASSER");
  w.DtStartDate->setDate(dec(10));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(10))});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ((QStringList{w.LbSerialNo->text(), w.TxSchemeCode->text(), w.TxCanvasName->text()}),
            (QStringList{"SDU0100000001", "SCA", "CANVASSER"}));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 0);

  // A renewal refused the same way ends there: a New in an older year then meets the year rule.
  const QString live = enrol("SCA", dec(11));
  handOver(w, live);
  plat().answer(true);
  w.CmRenew->click();
  w.applyScheme("SCB");
  w.DtStartDate->setDate(dec(10));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(10))});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 1);
  ctx().FinDefault = false;
  ctx().UserId = "43";
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);

  // An older year's paused entry, carried into the default year too.
  const QString older = olderYear();
  const QString values = " (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date, sch_to_date,"
                         " sch_status, sch_can_flag, sch_can_name, sch_reg_no) VALUES ('U01', 'SDU0100000900', 'SCA',"
                         " 'SUB1', 'BRV', '2011-06-01', '2012-06-01', 1, 2, 'OLD CANVASSER', 'R9')";
  db().exec("INSERT INTO " + older + ".circ_schemedet" + values);
  db().exec("INSERT INTO circ_schemedet" + values);
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  handOver(w, "SDU0100000900");
  plat().answer(true);
  w.CmRestart_Click();
  ASSERT_EQ(w.CmNew->text(), "Save - F5");
  retype(w.TxRegNo, "R10");
  w.TxIncAmt->setValue(Money::parse("15"));
  w.DtStartDate->setDate(dec(10));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{startFinalizedMessage(dec(10))});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_reg_no, sch_inc_amt, sch_status) FROM circ_schemedet"
                 " WHERE sch_slno = 'SDU0100000900'"),
            QStringList{"R10|15.00|1"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_reg_no, sch_status) FROM " + older + ".circ_schemedet"),
            QStringList{"R9|1"});
  EXPECT_EQ(amendments("SDU0100000900"), QStringList{});
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

// The year rule holds for every click of Save, the Save of an edit included: a user who may edit
// in an older year stores the edit there only when he may also write in it.
TEST_F(SchemeDetailsModesTest, TheEditSaveFollowsTheYearRule) {
  const QString older = olderYear();
  db().exec("INSERT INTO " + older + ".circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code,"
            " sch_from_date, sch_to_date, sch_can_flag, sch_can_name) VALUES ('U01', 'SDU0100000900', 'SCA', 'SUB1',"
            " 'BRV', '2012-12-11', '2013-12-11', 2, 'CANVASSER')");
  const struct {
    const char* user;
    bool stored;
  } cases[] = {{"43", false}, {"1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    ctx().UserId = c.user;
    auto w = shown("SDU0100000900");
    w->CmEdit_Click();
    ASSERT_EQ(w->state(), EntryForm::State::EditEntry) << plat().texts().join("|").toStdString();
    retype(w->TxRegNo, QString("REG ") + c.user);
    plat().clear();
    w->CmNew_Click();
    EXPECT_EQ(plat().texts(), c.stored ? QStringList{} : QStringList{kYearClosedMessage});
    EXPECT_EQ(w->state(), c.stored ? EntryForm::State::Browse : EntryForm::State::EditEntry);
    EXPECT_EQ(rows("SELECT sch_reg_no FROM " + older + ".circ_schemedet"),
              QStringList{c.stored ? QString("REG ") + c.user : QString()});
  }
}

// Change Scheme is refused at its first click: the year with its message, a user outside its
// list silently, the scheme box closed and the caption unchanged.
TEST_F(SchemeDetailsModesTest, ChangeSchemeRefusedAtTheFirstClick) {
  const QString serial = enrol("SCA", dec(11));
  auto w = shown(serial);
  const struct {
    const char* user;
    bool defaultYear;
    QStringList messages;
    bool opens;
  } cases[] = {{"9", true, {}, false}, {"1", false, {kYearClosedMessage}, false}, {"215", true, {}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    ctx().UserId = c.user;
    ctx().FinDefault = c.defaultYear;
    plat().clear();
    w->CmChangeScheme->click();
    EXPECT_EQ(plat().texts(), c.messages);
    EXPECT_EQ(w->TxSchemeCode->isEnabled(), c.opens);
    EXPECT_EQ(w->CmChangeScheme->text(), c.opens ? "Update Scheme" : "Change Scheme");
  }
  EXPECT_EQ(w->TxSchemeCode->text(), "SCA");
}

// The fields: captions, the event and shakha lookups, the shakha opened only under a scheme that
// asks for one, names filled when an entry loads and emptied when their code changes, and
// every code, name and amount box selecting its text on entry.
TEST_F(SchemeDetailsModesTest, FieldsLookupsAndCaptions) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_jx) VALUES"
            " ('SCJ', 'LUMIVARTA', 'U01', 'BRV', 1, 1)");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCJ', 'ZAV')");
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
            " ('CP00000103', 'LUMIVARTA', 1, 'SCJ')");
  db().exec("INSERT INTO circ_event (unit_code, event_code, event_name) VALUES ('U01', 'EV1', 'FAIR'),"
            " ('U02', 'EV2', 'EXPO')");
  db().exec("INSERT INTO circ_shakhamaster (unit_code, shakha_id, shakha_name) VALUES ('U01', 'SK1', 'EAST'),"
            " ('U01', 'SK2', 'WEST'), ('U02', 'SK9', 'FAR')");
  frmSchemeDetails w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(captionOf(w.TxRegNo), "Register No");
  EXPECT_EQ(captionOf(w.DtStartDate), "Start Date");
  EXPECT_EQ(captionOf(w.DTEndDate), "End Date");
  EXPECT_EQ(captionOf(w.TxIncAmt), "Inc");
  EXPECT_EQ(captionOf(w.TxIncPaid), "Inc Paid");
  EXPECT_EQ(captionOf(w.TxCanvasCode), "Canvassed By");  // no caption of its own, beside the kind
  EXPECT_FALSE(w.LbRenewed->isVisible());
  EXPECT_EQ(w.LbRenewed->text(), "Renewed");
  EXPECT_EQ(enabled({w.TxShakhacode, w.TxShakhaName}), "00");

  w.CmNew_Click();
  EXPECT_EQ(enabled({w.TxShakhacode, w.TxShakhaName, w.ChShakha}), "001");
  w.applyScheme("SCJ");
  EXPECT_EQ(enabled({w.TxShakhacode, w.TxShakhaName}), "11");
  answerNextLookup("WEST");
  QTest::keyClick(w.TxShakhacode, Qt::Key_F1);
  EXPECT_EQ((QStringList{w.TxShakhacode->text(), w.TxShakhaName->text()}), (QStringList{"SK2", "WEST"}));
  retype(w.TxShakhacode, "SK9");
  EXPECT_EQ(w.TxShakhaName->text(), "");
  answerNextLookup("EXPO");  // every unit's events
  QTest::keyClick(w.TxEventCode, Qt::Key_F1);
  EXPECT_EQ((QStringList{w.TxEventCode->text(), w.TxEventName->text()}), (QStringList{"EV2", "EXPO"}));
  // A code changed empties its name; another scheme empties and closes the shakha.
  retype(w.TxEventCode, "EV1");
  EXPECT_EQ(w.TxEventName->text(), "");
  w.applyScheme("SCA");
  EXPECT_EQ(enabled({w.TxShakhacode, w.TxShakhaName}), "00");
  EXPECT_EQ(w.TxShakhacode->text(), "");
  w.applyScheme("SCJ");
  answerNextLookup("EAST");
  QTest::keyClick(w.TxShakhacode, Qt::Key_F1);
  w.applySubscriber("SUB1");
  retype(w.TxCanvasName, "CANVASSER");
  w.DtStartDate->setDate(dec(11));
  answerNextLookup("FAIR");
  QTest::keyClick(w.TxEventCode, Qt::Key_F1);
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();

  // Loaded again: the event's and the shakha's names are filled.
  frmSchemeDetails again;
  again.show();
  handOver(again, "SDU0100000001");
  EXPECT_EQ((QStringList{again.TxEventCode->text(), again.TxEventName->text(), again.TxShakhacode->text(),
                         again.TxShakhaName->text()}),
            (QStringList{"EV1", "FAIR", "SK1", "EAST"}));

  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmNew_Click();
  w.applyScheme("SCA");
  w.applySubscriber("SUB1");
  w.TxIncAmt->setValue(Money::parse("12"));
  for (QLineEdit* b : {w.TxRegNo, w.TxSchemeCode, w.TxSchemeName, w.TxSubscriberCode, w.TxSubscriberName,
                       w.TxCanvasCode, w.TxCanvasName, w.TxEventCode, static_cast<QLineEdit*>(w.TxIncAmt),
                       static_cast<QLineEdit*>(w.TxIncPaid)}) {
    if (b->text().isEmpty()) b->setText("TEXT");
    w.CmNew->setFocus();
    b->setFocus();
    EXPECT_EQ(b->selectedText(), b->text()) << b->objectName().toStdString();
  }
}

// Enter walks the fields by the window's table; a move whose target is closed ends on New/Save,
// and a focused button answers Enter with its click.
TEST_F(SchemeDetailsModesTest, EnterWalksTheTable) {
  const QString serial = enrol("SCA", dec(11));
  frmSchemeDetails w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const auto enterIn = [](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  w.CmNew_Click();
  w.CbCancassedBy->setCurrentIndex(0);
  const QList<std::pair<QWidget*, QWidget*>> steps{
      {w.TxRegNo, w.TxSchemeCode},      {w.TxSchemeCode, w.TxSubscriberCode}, {w.TxSubscriberCode, w.CbCancassedBy},
      {w.CbCancassedBy, w.TxCanvasCode}, {w.TxCanvasCode, w.DTCan},          {w.DTCan, w.DtStartDate},
      {w.DtStartDate, w.TxIncAmt},      {w.TxIncAmt, w.TxIncPaid},            {w.TxIncPaid, w.TxEventCode},
      {w.TxEventCode, w.CmNew},         {w.TxCanvasName, w.DtStartDate},      {w.TxRemarks, w.CmNew}};
  for (const auto& [from, to] : steps) EXPECT_EQ(enterIn(from), to) << from->objectName().toStdString();
  w.CbCancassedBy->setCurrentIndex(2);
  EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasName);
  w.TxSubscriberCode->setEnabled(false);
  EXPECT_EQ(enterIn(w.TxSchemeCode), w.CbCancassedBy);
  w.DtStartDate->setEnabled(false);
  EXPECT_EQ(enterIn(w.TxCanvasName), w.CmNew);
  // Enter on Cancel clicks it.
  enterIn(w.CmCancel);
  EXPECT_EQ(w.state(), EntryForm::State::Browse);

  // In view the Remarks box leads to Pause while it serves the entry shown.
  handOver(w, serial);
  EXPECT_EQ(enterIn(w.TxRemarks), w.CmPause);
}

// A pause closes the Remarks box; its refusals put the focus where the reason is typed, or on
// Pause when another workstation has paused the entry meanwhile.
TEST_F(SchemeDetailsModesTest, PauseClosesTheRemarksAndItsRefusalsMoveTheFocus) {
  const QString serial = enrol("SCA", dec(11));
  auto w = shown(serial);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->CmRenew->setFocus();
  w->CmPause->click();
  EXPECT_EQ(plat().texts(), QStringList{kPauseReasonMessage});
  EXPECT_EQ(QApplication::focusWidget(), w->TxRemarks);

  db().exec("UPDATE circ_schemedet SET sch_status = 1 WHERE sch_slno = ?", {serial});
  retype(w->TxRemarks, "AWAY");
  w->CmRenew->setFocus();
  plat().clear();
  w->CmPause->click();
  EXPECT_EQ(plat().texts(), QStringList{kAlreadyPausedMessage});
  EXPECT_EQ(QApplication::focusWidget(), w->CmPause);

  db().exec("UPDATE circ_schemedet SET sch_status = 0 WHERE sch_slno = ?", {serial});
  plat().clear();
  w->CmPause->click();
  EXPECT_EQ(plat().texts(), QStringList{kSchemePausedMessage});
  EXPECT_FALSE(w->TxRemarks->isEnabled());
  EXPECT_EQ(enabled({w->CmPause, w->CmRestart}), "01");
  EXPECT_EQ(status(serial), "1|AWAY");
}

// New and then Cancel leave the previewed serial on view, but no entry: one that another
// workstation enrols under that serial meanwhile is neither edited, paused, disabled nor paid
// through this window. An entry handed over from the list is acted on as before.
TEST_F(SchemeDetailsModesTest, NewThenCancelLeavesNoEntryToActOn) {
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  const QString previewed = w.LbSerialNo->text().trimmed();
  ASSERT_FALSE(previewed.isEmpty());
  w.CmCancel_Click();
  // Another workstation's enrolment takes the series' number the window previewed.
  ASSERT_EQ(enrol("SCA", dec(11)), previewed);
  const QString before = status(previewed);
  const QStringList linesBefore = lines(previewed);
  const QString user = ctx().UserId;
  retype(w.TxRemarks, "AWAY");
  plat().clear();
  for (QPushButton* b : {w.CmPause, w.CmDelete, w.CmPayment}) {
    // Payments by one who may pay.
    if (b == w.CmPayment) ctx().UserId = "601";
    b->setEnabled(true);
    b->click();
  }
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(openWindowNamed("frmPayments"), nullptr);
  EXPECT_EQ(status(previewed), before);
  EXPECT_EQ(lines(previewed), linesBefore);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();

  ctx().UserId = user;
  handOver(w, previewed);
  ASSERT_EQ(w.LbSerialNo->text().trimmed(), previewed);
  retype(w.TxRemarks, "AWAY");
  w.CmPause->click();
  EXPECT_EQ(status(previewed), "1|AWAY") << plat().texts().join("|").toStdString() << w.CmPause->isEnabled();
}

// An enrolment is renewed once: a second renewal, here after another workstation renewed it,
// is refused before anything is written, and the first renewal keeps its link.
TEST_F(SchemeDetailsModesTest, AnEnrolmentRenewedElsewhereIsNotRenewedAgain) {
  const QString first = enrol("SCA", dec(11));
  Enrolment renewal = enrolment("SCA", dec(20));
  renewal.renews = first;
  renewal.shown = shownEntry(first);
  QString theirs;
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    const EnrolResult r =
        saveEnrolment(other, WorkingYear::current(), WorkSession::current(), ctx().FinDefault, renewal);
    ASSERT_EQ(r.kind, EnrolResult::Saved);
    theirs = r.serial;
  }
  const QString link = "SELECT sch_renewal FROM circ_schemedet WHERE sch_slno = ?";
  ASSERT_EQ(rows(link, {first}), QStringList{theirs});
  const int enrolments = db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt();
  plat().clear();
  const EnrolResult again =
      saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, renewal);
  EXPECT_NE(again.kind, EnrolResult::Saved);
  EXPECT_EQ(plat().texts(), QStringList{alreadyRenewedMessage(theirs)});
  EXPECT_EQ(rows(link, {first}), QStringList{theirs});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), enrolments);
}

}  // namespace

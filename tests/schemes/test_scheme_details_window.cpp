// The enrolment window: a new enrolment through its fields, the blocked product, the hand-over
// of a serial and the actions on the enrolment shown.
#include <gtest/gtest.h>

#include "SchemeFixture.h"
#include "common/core/Audit.h"
#include "common/ui/WindowHelpers.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Drives the enrolment window through its own slots and widgets against the test database, then
// checks the recorded messages, the button and label states, and the rows left behind. CmNew_Click
// both opens an entry and saves it, so its caption shows which step the next click takes. An
// existing enrolment is handed over by putting its serial in the context's SelectedCode and
// calling CmCancel_Click. Messages pile up in plat() until cleared, so tests clear it before
// checking that a click raised exactly one message or none.
class SchemeDetailsWindowTest : public SchemeFixture {
 protected:
  // Completes the entry but does not save it; the caller clicks CmNew once before to open the
  // entry and once after to store it.
  void fill(frmSchemeDetails& w, const QDate& from) {
    w.applyScheme("SCA");
    w.applySubscriber("SUB1");
    w.DtStartDate->setDate(from);
    retype(w.TxCanvasName, "CANVASSER");
  }
};

TEST_F(SchemeDetailsWindowTest, NewEnrolmentThroughTheWindow) {
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_EQ(w.LbSerialNo->text(), "SDU0100000001");
  // The steps build on each other: each action adds one field to those already set, so the refusal
  // moves on to the next missing one. The first action is empty because the entry starts with no
  // scheme. Reordering the rows would break the expected messages.
  const std::vector<std::pair<std::function<void()>, QString>> refusals{
      {[] {}, "Please Enter The Scheme.   "},
      {[&] { w.applyScheme("SCA"); }, "Please Enter The Subscriber.   "},
      {[&] { w.applySubscriber("SUB1"); }, "Please Enter the Name of the person who canvassed the scheme.   "},
  };
  for (const auto& [act, message] : refusals) {
    plat().clear();
    act();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{message});
  }
  fill(w, dec(11));
  // The end date follows from the scheme's length and the start: one year from 2012-12-11 gives
  // the same day in 2013, not the day before.
  EXPECT_EQ(w.DTEndDate->date(), QDate(2013, 12, 11));
  EXPECT_EQ(w.LbAgentCode->text(), "A1");
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(w.LbSerialNo->text(), "SDU0100000001");
  // One save leaves two records: an amendment dated at the start, 2012-12-11, and a staged one
  // dated at the end, 2013-12-11.
  EXPECT_EQ(amendments("SDU0100000001"), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000100"});
  EXPECT_EQ(staged("SDU0100000001"), QStringList{"ZAV|2013-12-11|1|0|1|0|2|CP00000100"});
}

TEST_F(SchemeDetailsWindowTest, ABlockedProductSavesNothing) {
  ctx().ProductCode = "ZAV";
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kEnrolBlockedMessage});
  // With every field filled, the second click can no longer be refused for a missing field, so the
  // same message proves that the product itself stops the save.
  fill(w, dec(11));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kEnrolBlockedMessage});
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  // Both tables are counted, so a save that stopped halfway would show up too.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 0);
}

TEST_F(SchemeDetailsWindowTest, HandedOverEnrolmentIsPausedRestartedAndMoved) {
  const QString serial = enrol("SCA", dec(11));
  frmSchemeDetails w;
  w.show();
  ctx().SelectedCode = serial;
  w.CmCancel_Click();
  EXPECT_EQ(w.LbSerialNo->text(), serial);
  EXPECT_EQ(w.TxSchemeName->text(), "YEARLY");
  EXPECT_EQ(w.TxSubscriberName->text(), "FIRST");
  EXPECT_TRUE(w.CmPause->isEnabled());
  EXPECT_FALSE(w.CmRestart->isEnabled());

  retype(w.TxRemarks, "AWAY");
  w.CmPause_Click();
  EXPECT_EQ(plat().lastText(), kSchemePausedMessage);
  EXPECT_FALSE(w.CmPause->isEnabled());
  EXPECT_TRUE(w.CmRestart->isEnabled());
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_EQ(w.LbPaused->text(), "Paused");
  // A paused enrolment has no supply line; the restart below brings the line back with the same
  // copy type.
  EXPECT_EQ(lines(serial), QStringList{});

  w.CmRestart_Click();
  EXPECT_EQ(plat().lastText(), kSchemeRestartedMessage);
  EXPECT_TRUE(w.CmPause->isEnabled());
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(lines(serial), QStringList{"ZAV|CP00000100|1"});

  // This button works in two clicks: the first opens the scheme for editing and changes the
  // caption, the second stores the choice.
  w.CmChangeScheme_Click();
  EXPECT_EQ(w.CmChangeScheme->text(), "Update Scheme");
  w.applyScheme("SCB");
  w.CmChangeScheme_Click();
  EXPECT_EQ(plat().lastText(), kSchemeChangedMessage);
  EXPECT_EQ(w.CmChangeScheme->text(), "Change Scheme");
  // The old line is replaced, not joined by a second: CP00000100 gives way to CP00000101.
  EXPECT_EQ(lines(serial), QStringList{"ZAV|CP00000101|1"});
}

// An entry shown in the open window after another keeps nothing of the one before (marker,
// timer, scheme duration); an entry whose subscriber is of another unit is not found, and the
// window keeps what it showed.
TEST_F(SchemeDetailsWindowTest, AnEntryShownAfterAnotherKeepsNothingOfIt) {
  const QString paused = enrol("SCA", dec(11));
  const QString other = enrol("SCB", dec(11));
  const QString far = enrol("SCB", dec(11));
  db().exec("UPDATE circ_schemedet SET sch_status = 1, sch_to_date = '2013-06-30' WHERE sch_slno = ?", {paused});
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
            " VALUES ('U02', 'SUB9', 'FAR', 'A9', 'S9')");
  db().exec("UPDATE circ_schemedet SET sch_sub_code = 'SUB9' WHERE sch_slno = ?", {far});
  frmSchemeDetails w;
  w.show();
  ctx().SelectedCode = paused;
  w.CmCancel_Click();
  // These are assertions that stop the test, because the checks on the second entry would prove
  // nothing if the first had not left its state in the window.
  ASSERT_EQ(w.TxSubscriberName->text(), "FIRST");
  ASSERT_TRUE(w.Timer1->isActive());
  ASSERT_EQ(w.SchemeYears, 1);
  w.TxRemarks->setEnabled(false);  // as a pause leaves it
  ctx().SelectedCode = other;
  w.CmCancel_Click();
  EXPECT_EQ(w.LbSerialNo->text(), other);
  EXPECT_EQ(w.TxSchemeName->text(), "HALF");
  EXPECT_TRUE(w.TxRemarks->isEnabled());
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_FALSE(w.LbPaused->isVisible());
  EXPECT_EQ(w.LbPaused->text(), "Expired");
  // The paused entry left SchemeYears at 1. If that stayed beside the 6 months of this scheme, the
  // duration would come to 18 months instead of 6.
  EXPECT_EQ(w.SchemeMonths, 6);
  EXPECT_EQ(w.SchemeYears, 0);
  ctx().SelectedCode = far;
  w.CmCancel_Click();
  EXPECT_EQ(w.LbSerialNo->text(), other);
  EXPECT_EQ(w.TxSubscriberName->text(), "FIRST");
}

// An older year's paused enrolment is enrolled again in the default year under its serial; a
// new enrolment in the older year is refused to users outside its list.
TEST_F(SchemeDetailsWindowTest, RestartInAnOlderYearEnrolsAgainInTheDefaultYear) {
  const QString older = extraSchema("circulation");
  // SELECT * matches columns by position, so both schemas need the same column order in these
  // tables.
  for (const char* t : {"circ_subscribermaster", "circ_agmaster"})
    db().exec("INSERT INTO " + older + "." + t + " SELECT * FROM " + t);
  // The older year holds the scheme under BRV, so the ZAV in the amendment checked at the end
  // cannot come from this row.
  db().exec("INSERT INTO " + older + ".circ_schememaster (sch_code, sch_name, sch_pdt_code, sch_years)"
            " VALUES ('SCA', 'YEARLY', 'BRV', 1)");
  db().exec("INSERT INTO " + older + ".copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code)"
            " VALUES ('CP00000100', 'YEARLY', 1, 'SCA')");
  db().exec("INSERT INTO " + older + ".circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code,"
            " sch_from_date, sch_to_date, sch_status, sch_can_name) VALUES ('U01', 'SDU0100000900', 'SCA', 'SUB1', 'BRV',"
            " '2011-06-01', '2012-06-01', 1, 'OLD CANVASSER')");
  ctx().FinDb = older;
  ctx().FinDefault = false;
  ctx().UserId = "215";
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w.CmNew->text(), "New - F2");

  ctx().SelectedCode = "SDU0100000900";
  w.CmCancel_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "SDU0100000900");
  // The answer is queued before the click because the restart asks for confirmation while it runs.
  plat().answer(true);
  w.CmRestart_Click();
  // The restart only opens a prepared entry, starting on 2012-12-11 instead of the old 2011-06-01;
  // the rows are checked after the CmNew click that saves it.
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_EQ(w.DtStartDate->date(), dec(11));
  EXPECT_FALSE(w.CmCancel->isEnabled());
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows("SELECT CONCAT(sch_slno, '|', sch_from_date, '|', sch_status) FROM circ_schemedet"),
            QStringList{"SDU0100000900|2012-12-11|0"});
  EXPECT_EQ(amendments("SDU0100000900"), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000100"});
  // The older row leaves the paused status, going from 1 to 0.
  EXPECT_EQ(rows("SELECT sch_status FROM " + older + ".circ_schemedet"), QStringList{"0"});
  // Keeping the old serial uses up no number: the counter still holds SDU0100000001.
  EXPECT_EQ(rows("SELECT no_value FROM numbersetup WHERE no_id = 'SD_U01'"), QStringList{"SDU0100000001"});
}

}  // namespace

// A canvasser picked from the agents keeps the agent's whole name, however long the agents'
// names run: it is shown whole and stored whole, not cut at the box.
TEST_F(SchemeDetailsWindowTest, AnAgentPickedAsCanvasserIsShownAndStoredWhole) {
  const int nameLength = db()
                             .scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns WHERE "
                                     "table_schema = ? AND table_name = 'circ_agmaster' AND column_name = 'agent_name'",
                                     {ctx().FinDb})
                             .toInt();
  ASSERT_GT(nameLength, 0);
  // The phrase is 26 characters long, so one repeat more than the whole division always covers the
  // column. For a width of 100, 100 / 26 + 1 = 4 repeats give 104 characters, cut to 100.
  const QString longest = QString("Kottayam Newspaper Agency ").repeated(nameLength / 26 + 1).left(nameLength);
  db().exec("UPDATE circ_agmaster SET agent_name = ? WHERE agent_slno = 'S1'", {longest});
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
            " VALUES ('U01', 'S1', 'A1', 'BRV', 0)");
  frmSchemeDetails w;
  w.show();
  w.CmNew_Click();
  w.applyScheme("SCA");
  w.applySubscriber("SUB1");
  w.DtStartDate->setDate(dec(11));
  w.CbCancassedBy->setCurrentIndex(0);
  w.TxCanvasCode->setText("A1");
  // Must be registered before the lookup, since the modal list holds up lookUpCanvasser until it
  // closes. Return in the search box picks the agent.
  onNextModal([](QWidget* list) {
    QTest::keyClick(list->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return);
  });
  w.lookUpCanvasser();
  ASSERT_EQ(w.TxCanvasCode->text(), "A1");
  EXPECT_EQ(w.TxCanvasName->text(), longest);
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(db().scalar("SELECT sch_can_name FROM circ_schemedet WHERE sch_slno = 'SDU0100000001'").toString(),
            longest);
}

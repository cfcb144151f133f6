// The subscriber window, its list and the created details window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Subscribers.h"
#include "masters/ui/frmCreatedDetails.h"
#include "masters/ui/frmSubcriber.h"
#include "masters/ui/frmSubcriberList.h"
#include "RegisterFixture.h"

using namespace circ;
using test::retype;

namespace {

// Each test drives the windows through their boxes, keys and click handlers, reads the messages
// they raised from plat(), and compares the stored rows with what the windows show. Windows are
// opened by name and outlive the test body, so TearDown has to remove them.
class SubscriberWindowTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    // The base set-up runs first. The tests then count on agent A011, Raman Agency, with serial
    // number 11, and on an agent A012 with serial number 12 that the lookup finds under "Evening".
    RegisterTest::SetUp();
    addAgents();
  }
  void TearDown() override {
    // The inner loop deletes until the name finds nothing, so several windows of one name all go.
    // It runs before the base TearDown, so no window is left while the base takes down its own
    // state.
    for (const char* name : {"frmSubcriber", "frmSubcriberList", "frmCreatedDetails"})
      while (QWidget* w = openWindowNamed(name)) delete w;
    RegisterTest::TearDown();
  }
  frmSubcriber* subscriberWindow() { return static_cast<frmSubcriber*>(WindowRegistry::open("frmSubcriber")); }
  // F1 in the agent code box, taking the lookup's row that starts with `name`.
  void pickAgent(frmSubcriber* w, const QString& name) {
    // The choice is set before the key is sent, because the lookup opens and finishes inside the
    // F1 key press.
    test::MastersTest::pickNext(name);
    w->TxAgentCode->setFocus();
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  }
  // `columns` is spliced into the statement, so pass only column names written in the test; the
  // code is bound. The values come back as one flat list in the order of the columns asked for.
  QStringList row(const QString& code, const QString& columns) {
    return stored("SELECT " + columns + " FROM circ_subscribermaster WHERE sub_code = ?", {code});
  }
};

TEST_F(SubscriberWindowTest, ANewSubscriberIsCheckedBoxByBoxAndStoredWithItsLookedUpAgent) {
  frmSubcriber* w = subscriberWindow();
  w->CmNew_Click();
  ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
  EXPECT_EQ(w->TxSubscriberCode->text(), "SUB000001");
  const QString agent = "Please Enter the agent code.   ";
  struct Step {
    std::function<void()> act;
    QString message;
    QWidget* focus;
  };
  // The steps build on each other: what one types stays for the next, so their order cannot
  // change. Address 2 left untouched is refused, but a single space gets past it and the check
  // moves on to the agent.
  const std::vector<Step> steps{
      {[] {}, "Please enter the Name.   ", w->TxName},
      {[&] { retype(w->TxName, QString::fromUtf8("  ജോസ് O'Neil  ")); }, "Please Enter the address.   ", w->TxAddress1},
      {[&] { retype(w->TxAddress1, "House 1"); }, "Please Enter the address.   ", w->TxAddress2},
      {[&] { retype(w->TxAddress2, " "); }, agent, w->TxAgentCode},
      // A code typed without the lookup has no serial number.
      {[&] { retype(w->TxAgentCode, "A011"); }, agent, w->TxAgentCode},
  };
  for (const Step& s : steps) {
    plat().clear();
    s.act();
    w->newSave();
    // Comparing the whole list also proves that a save stops at its first failing box and raises
    // one message, not several.
    EXPECT_EQ(plat().texts(), QStringList{s.message});
    EXPECT_EQ(w->focusWidget(), s.focus) << s.message.toStdString();
    EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
  }
  pickAgent(w, "Raman");
  EXPECT_EQ(w->TxAgentCode->text(), "A011");
  EXPECT_EQ(w->TxAgentName->text(), "Raman Agency");
  // The serial number is what the lookup adds. The same "A011" was refused a moment ago when it
  // was only typed.
  EXPECT_EQ(w->LbSerialNo->text(), "11");
  // Another workstation stored the previewed code meanwhile.
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) VALUES ('U02', 'SUB000001', 'X')");
  plat().clear();
  // The code shown by New is a preview and is settled on saving. SUB000001 is now held, though by
  // unit U02, so this entry goes in as SUB000002 without a message.
  w->newSave();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_EQ(w->TxSubscriberCode->text(), "SUB000002");
  // The spaces typed round the name are gone, the Malayalam letters and the apostrophe are intact,
  // and the blank second address line is stored as empty text.
  EXPECT_EQ(row("SUB000002", "sub_name, sub_add2, sub_agent_code, sub_agent_serialno, sub_pdt_code"),
            (QStringList{QString::fromUtf8("ജോസ് O'Neil"), "", "A011", "11", "ZAV"}));
}

TEST_F(SubscriberWindowTest, EditIsForTheEveningPaperInTheDefaultYearAndTestsTheNameAndAgent) {
  // The values start with the name and the first two address lines and end with the agent's code
  // and serial number. The call returns the code the subscriber was stored under.
  const QString ravi = insertSubscriber(db(), {"Ravi", "H", "S", "", "", "", "A011", "11"}, WorkingYear::current(),
                                        WorkSession::current());
  // Sita shares Ravi's address, so renaming Ravi to Sita below meets an existing subscriber. The
  // edit names agent A012 by then and Sita has A011, so a different agent does not make it a
  // different subscriber.
  insertSubscriber(db(), {"Sita", "H", "S", "", "", "", "A011", "11"}, WorkingYear::current(), WorkSession::current());
  ctx().SelectedCode = ravi;
  frmSubcriber* w = subscriberWindow();
  // Cancel is the way to load here: it shows the subscriber whose code stands in
  // ctx().SelectedCode.
  w->CmCancel_Click();
  EXPECT_EQ(w->TxName->text(), "Ravi");
  EXPECT_EQ(w->TxAgentName->text(), "Raman Agency");

  struct Refusal {
    QString product;
    bool finDefault;
    QString message;
  };
  // The third case breaks both rules and expects the product's message, which fixes the order:
  // product first, then year.
  for (const Refusal& r : std::vector<Refusal>{{"ZAV", true, kSubscriberEditBlocked},
                                               {"BRV", false, kYearClosedMessage},
                                               {"ZAV", false, kSubscriberEditBlocked}}) {
    ctx().ProductCode = r.product;
    ctx().FinDefault = r.finDefault;
    plat().clear();
    w->CmEdit_Click();
    EXPECT_EQ(plat().texts(), QStringList{r.message});
    EXPECT_EQ(plat().messages.front().icon, Icon::Critical);
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
  }
  ctx().ProductCode = "BRV";
  ctx().FinDefault = true;
  w->CmEdit_Click();
  ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
  retype(w->TxAgentCode, "A012");
  // Typing over a looked-up code drops its serial number at once, so A012 cannot be saved with
  // A011's serial number 11.
  EXPECT_EQ(w->LbSerialNo->text(), "");
  plat().clear();
  w->newSave();
  EXPECT_EQ(plat().texts(), QStringList{"Please Confirm the agent code by Pressing 'F1' Key.   "});
  EXPECT_EQ(w->focusWidget(), w->TxAgentCode);
  pickAgent(w, "Evening");
  EXPECT_EQ(w->LbSerialNo->text(), "12");
  retype(w->TxName, "Sita");
  plat().clear();
  w->newSave();
  EXPECT_EQ(plat().texts(), QStringList{kSubscriberExists});
  EXPECT_EQ(w->state(), EntryForm::State::EditEntry);
  EXPECT_EQ(row(ravi, "sub_name, sub_agent_code"), (QStringList{"Ravi", "A011"})) << "nothing half-stored";
  // A subscriber's own name does not count as a duplicate of itself. An edit stores the name as
  // typed, trailing space included.
  retype(w->TxName, "Ravi ");
  plat().clear();
  w->newSave();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_EQ(row(ravi, "sub_name, sub_agent_code, sub_agent_serialno, modified_by"),
            (QStringList{"Ravi ", "A012", "12", "1"}));

  // A new entry cancelled leaves a code no row holds: Edit refuses it.
  w->CmNew_Click();
  w->CmCancel_Click();
  plat().clear();
  w->CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kNothingChanged});
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
}

TEST_F(SubscriberWindowTest, NewAndSaveAreRefusedInAnOlderYearAndTheCaptionKeysPressTheirButtons) {
  frmSubcriber* w = subscriberWindow();
  ctx().FinDefault = false;
  w->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  // The key New's caption names is refused the same way.
  plat().clear();
  QTest::keyClick(w->TxName, Qt::Key_F2);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  // The window is not reopened after this change, so the year flag must be read at each key press
  // and not kept from opening.
  ctx().FinDefault = true;
  plat().clear();
  // Esc does nothing; F2 starts an entry, F8 ends it, as their buttons do.
  QTest::keyClick(w->TxName, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w->TxName, Qt::Key_F2);
  EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
  QTest::keyClick(w->TxName, Qt::Key_F8);
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
}

TEST_F(SubscriberWindowTest, CtrlF1ShowsTheCreatedDetailsOfTheSubscriberShown) {
  const QString code = insertSubscriber(db(), {"Ravi", "H", "S", "", "", "", "A011", "11"}, WorkingYear::current(),
                                        WorkSession::current());
  frmSubcriber* w = subscriberWindow();
  QTest::keyClick(w->TxName, Qt::Key_F1, Qt::ControlModifier);
  auto* d = static_cast<frmCreatedDetails*>(openWindowNamed("frmCreatedDetails"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->LbCreatedBy->text(), "") << "no subscriber shown";
  ctx().SelectedCode = code;
  w->CmCancel_Click();
  QTest::keyClick(w->TxName, Qt::Key_F1, Qt::ControlModifier);
  // `d` is used again after the second key press, which holds only while the window is refilled
  // and not replaced.
  EXPECT_EQ(d, openWindowNamed("frmCreatedDetails")) << "the open window shows the next subscriber";
  EXPECT_EQ((QStringList{d->LbCreatedBy->text(), d->LbCreatedDate->text(), d->LbCreatedTime->text(),
                         d->LbModifiedBy->text()}),
            (QStringList{"admin", "2012/12/10", "10:30:00", ""}));
  EXPECT_EQ(d->moduleName(), "Subscriber");
}

// The list's captions in row 1 with their widths, in Arial 8 bold, boxed, on grey.
TEST_F(SubscriberWindowTest, TheListKeepsItsCaptionsAndWidths) {
  auto* l = static_cast<frmSubcriberList*>(WindowRegistry::open("frmSubcriberList"));
  ASSERT_NE(l, nullptr);
  const ReportSheet& s = l->FbSubscriber->sheet();
  const QStringList captions{"Sl No",     "Code",      "Name",      "Agent Code", "Agent Name",
                             "Address 1", "Address 2", "Address 3", "Phone",      "e-mail"};
  const QList<int> widths{1500, 3500, 4500, 2500, 4500, 4500, 4500, 4500, 4500, 4500};
  // This has to stop the test: with more columns than captions, the loop would read past the end
  // of both lists.
  ASSERT_EQ(s.columnCount(), SubscriberListCol::Count);
  for (int c = 1; c <= SubscriberListCol::Count; ++c) {
    SCOPED_TRACE(c);
    // Sheet columns count from 1 and the lists from 0, so column 4 is checked against captions[3],
    // "Agent Code", and widths[3], 2500.
    EXPECT_EQ(s.text(1, c), captions[c - 1]);
    EXPECT_EQ(s.columnWidth(c), widths[c - 1]);
    EXPECT_EQ(s.style(1, c).font, arial8(true));
    EXPECT_EQ(s.style(1, c).borders, quint8(EdgeAll));
    EXPECT_EQ(s.style(1, c).fill, Rgb(SheetColor::LightGrey));
  }
}

TEST_F(SubscriberWindowTest, TheListFillsOnF5AndEnterOpensRowsAndExports) {
  const QString ravi = insertSubscriber(db(), {"Ravi", "H1", "S1", "", "111", "r@x.in", "A011", "11"},
                                        WorkingYear::current(), WorkSession::current());
  const QString sita = insertSubscriber(db(), {"Sita", "H2", "S2", "", "", "", "A011", "11"}, WorkingYear::current(),
                                        WorkSession::current());
  // The file dialog takes the suggested name by itself, so the export at the end can finish
  // unattended.
  plat().acceptSuggested = true;
  auto* l = static_cast<frmSubcriberList*>(WindowRegistry::open("frmSubcriberList"));
  namespace L = SubscriberListCol;
  ReportSheet& s = l->FbSubscriber->sheet();
  EXPECT_EQ(s.text(1, L::Email), "e-mail");
  EXPECT_TRUE(s.isEmpty(2, L::Code));
  l->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});

  QTest::keyClick(l->TxSearch, Qt::Key_F5);
  // The counter gives the last row in use, captions included: 1 + 2 subscribers = 3. A search
  // without a match brings it back to 1.
  EXPECT_EQ(l->rowCounter(), 3);
  // Sita was stored last and is listed first. The serial number counts the listed rows, so she
  // gets 1.
  EXPECT_EQ((QStringList{s.text(2, L::Serial), s.text(2, L::Code), s.text(2, L::Name), s.text(2, L::AgentName),
                         s.text(2, L::Email)}),
            (QStringList{"1", sita, "Sita", "Raman Agency", ""}));
  EXPECT_EQ(s.text(3, L::Code), ravi);
  retype(l->TxSearch, "nobody");
  QTest::keyClick(l->TxSearch, Qt::Key_Return);
  EXPECT_EQ(l->rowCounter(), 1);
  EXPECT_TRUE(s.isEmpty(2, L::Code)) << "a search that finds nothing clears the earlier rows";
  plat().clear();
  l->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});

  // An empty search lists everyone again; without it row 3 would be empty and viewRow(3) would
  // open nothing.
  retype(l->TxSearch, "");
  QTest::keyClick(l->TxSearch, Qt::Key_Return);
  l->viewRow(3);
  auto* w = static_cast<frmSubcriber*>(openWindowNamed("frmSubcriber"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TxName->text(), "Ravi");
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  // The window already open takes the new subscriber, so `w` stays valid throughout.
  l->viewRow(2);
  EXPECT_EQ(w->TxName->text(), "Sita");
  l->viewRow(9);
  EXPECT_EQ(w->TxName->text(), "Sita") << "an empty row opens nothing";

  plat().clear();
  l->CmExport->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  // "Subscriber List" is 15 characters long; whatever follows it in the suggested name is left out
  // of the check.
  EXPECT_EQ(plat().saveCalls[0].suggested.left(15), "Subscriber List");

  l->CmNew->click();
  EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
}

}  // namespace

// A subscriber is edited only as it was shown: changed at another workstation after it was
// shown, the edit is refused, nothing of it is written and the subscriber is shown as stored;
// made again, it goes in. After New and then Cancel the code previewed is no subscriber to edit,
// even once another workstation has stored its own under it.
TEST_F(SubscriberWindowTest, ASubscriberChangedOrStoredElsewhereIsNotWrittenOver) {
  // Edit is refused for ZAV, so the product is changed before the window is used.
  ctx().ProductCode = "BRV";
  const QString ravi = insertSubscriber(db(), {"Ravi", "H", "S", "", "", "", "A011", "11"}, WorkingYear::current(),
                                        WorkSession::current());
  ctx().SelectedCode = ravi;
  frmSubcriber* w = subscriberWindow();
  w->CmCancel_Click();
  ASSERT_EQ(w->TxName->text(), "Ravi");
  // A second connection under its own name, to the same database, plays the other workstation. It
  // lives only for the one call.
  const auto elsewhere = [&](const std::function<void(Db&)>& work) {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    work(other);
  };
  // The change falls after the window loaded Ravi and before Edit. Edit still opens, and it is the
  // save that notices the difference from what was shown.
  elsewhere([&](Db& other) {
    other.exec("UPDATE circ_subscribermaster SET sub_add1 = 'Their House', sub_phone = '999' WHERE sub_code = ?", {ravi});
  });
  plat().clear();
  w->CmEdit_Click();
  ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
  retype(w->TxName, "Ravi K");
  w->newSave();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(row(ravi, "sub_name, sub_add1, sub_phone"), (QStringList{"Ravi", "Their House", "999"}));
  EXPECT_EQ(w->TxAddress1->text(), "Their House");
  // The refusal may leave the window editing or browsing; both are accepted, and the test only
  // needs it editing from here on.
  if (w->state() == EntryForm::State::Browse) w->CmEdit_Click();
  // The reload put the stored name back, so the new one is typed again. The phone 999 then
  // survives because this save starts from the reloaded values.
  retype(w->TxName, "Ravi K");
  plat().clear();
  w->newSave();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(row(ravi, "sub_name, sub_add1, sub_phone"), (QStringList{"Ravi K", "Their House", "999"}));

  w->CmNew_Click();
  const QString previewed = w->TxSubscriberCode->text().trimmed();
  ASSERT_FALSE(previewed.isEmpty());
  w->CmCancel_Click();
  QString theirs;
  elsewhere([&](Db& other) {
    theirs = insertSubscriber(other, {"Sita", "Lane", "Town", "", "", "", "A011", "11"}, WorkingYear::current(),
                              WorkSession::current());
  });
  // The cancelled entry used up no number, so the other workstation gets the very code previewed.
  // If the two differed, the checks below would prove nothing.
  ASSERT_EQ(theirs, previewed);
  plat().clear();
  w->CmEdit_Click();
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  // Save and Cancel are also called while browsing, to show that neither writes the cancelled
  // entry over Sita's row.
  w->newSave();
  w->CmCancel_Click();
  EXPECT_EQ(row(theirs, "sub_name, sub_add1, sub_add2"), (QStringList{"Sita", "Lane", "Town"}));
}

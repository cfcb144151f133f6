/*
 * Drives the collection target windows through their widgets: a test opens a window, fills it,
 * clicks Show, then reads back the sheet, the report or the messages. Messages and save dialogs
 * are recorded in plat(), so it is cleared just before a step whose messages are checked. The
 * working context and the database are shared by the windows of a test, so a changed product,
 * second schema or table name is set back once used. Agent rows start at sheet row 6 without a
 * category; with one, row 6 is the first group's heading and agents start at row 7.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "CollectionTargetFixture.h"
#include "TargetWindowFixture.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "reports/ui/CollectionTargetForms.h"
#include "support/HeldTable.h"
#include "support/SheetMarkers.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

using CollectionTargetWindows = test::TargetWindowTest<test::CollectionTargetTest>;

}  // namespace

// Follows one window through its opening state, a grouped Show, a filtered Show and the clearing
// of the filter, so each step relies on what the one before it left in the panel.
TEST_F(CollectionTargetWindows, ShowBuildsTheSheetFromThePanel) {
  auto w = open<frmrptCollectionTarget>();
  EXPECT_EQ(w->windowTitle(), "Collection Target");
  EXPECT_EQ(w->Panel->TxUnitCode->text(), "U01");
  EXPECT_TRUE(w->Panel->ChActive->isChecked());
  EXPECT_TRUE(w->Panel->ChZero->isChecked());
  EXPECT_EQ(w->Panel->CbCategory->count(), 4);
  EXPECT_EQ(w->Panel->TxArrearShortFrom->text(), "0.00");
  EXPECT_EQ(w->Panel->DtTargetFrom->date(), QDate(2012, 9, 1)) << "three months before the test's today";
  april(*w);
  w->Panel->CbCategory->setCurrentIndex(0);
  w->CmShow->click();
  // Ten rows, 6 to 15: the heading Alpha in 6, A1 in 7, A2 in 8, its Sub Total in 9, a blank, Beta
  // in 11, and the Total in 15. The figures read from row 7 below are therefore A1's.
  EXPECT_EQ(codeColumn(*w, 6, 15), QStringList({"Alpha", "A1", "A2", "Sub Total", "", "Beta", "A4", "Sub Total", "",
                                              "Total"}));
  const TargetColumns& k = w->columns();
  EXPECT_EQ(w->FBook->sheet().number(7, k.target), 1450);
  EXPECT_EQ(w->FBook->sheet().number(7, k.cash), 800);
  // This TOTAL in row 20 is a different row from the Total in row 15; the capitals tell them
  // apart.
  EXPECT_EQ(w->FBook->sheet().text(20, TargetColumns::Code), "TOTAL");
  EXPECT_GT(w->rowCounter(), 5);
  // The short filter of the panel: Target Short up to 500 keeps A1 and A4.
  w->Panel->OpTargetShort->setChecked(true);
  w->Panel->TxTargetShortTo->setValue(Money::parse("500"));
  w->CmShow->click();
  // The second Show must replace the first sheet, not add to it. With A2 gone the rows after A1
  // move up by one, so Beta stands in row 10 instead of 11 and the range ends at 12.
  EXPECT_EQ(codeColumn(*w, 6, 12), QStringList({"Alpha", "A1", "Sub Total", "", "Beta", "A4", "Sub Total"}));
  // Delete on the option clears it and its boxes.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers the key at once and straight to the option, so no focus is needed, and the
  // event may live on the stack because Qt does not take ownership of it.
  QApplication::sendEvent(w->Panel->OpTargetShort, &del);
  EXPECT_FALSE(w->Panel->OpTargetShort->isChecked());
  EXPECT_EQ(w->Panel->TxTargetShortTo->text(), "0.00");
}

// Each case takes a fresh window with valid April input and spoils one thing, so the message can
// only come from that input. An empty message marks the case where Show is expected to build.
TEST_F(CollectionTargetWindows, ShowRefusesBadInputBeforeBuilding) {
  struct Case {
    const char* what;
    std::function<void(CollectionTargetForm&)> set;
    QString message;
  } cases[] = {
      {"no period", [](CollectionTargetForm& w) { w.TxPeriod->clear(); }, "Please Select The Billing Period.   "},
      {"no product", [](CollectionTargetForm& w) { w.Products->markAll("1"); },
       "Please Select Any of the products.   "},
      {"no unit", [](CollectionTargetForm& w) {
         w.Panel->TxUnitCode->clear();
         w.Panel->TxUnitName->clear();
       },
       ""},  // an empty unit box takes the working unit again
      {"target dates crossed", [](CollectionTargetForm& w) { w.Panel->DtTargetFrom->setDate(QDate(2012, 5, 1)); },
       "From Date Cannot be Greater than To Date.   "},
  };
  for (const Case& c : cases) {
    auto w = open<frmrptCollectionTarget>();
    april(*w);
    c.set(*w);
    // Cleared after the input is spoiled, because changing a box or a date may itself draw a
    // message; what lastText() returns below then comes from Show.
    plat().clear();
    w->CmShow->click();
    if (c.message.isEmpty()) {
      EXPECT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "A1") << c.what;
      continue;
    }
    // The comparison is exact, so the trailing blanks in the message texts count.
    EXPECT_EQ(plat().lastText(), c.message) << c.what;
    // The window is new and has shown no report before, so an empty first row proves that Show
    // stopped before writing any agent.
    EXPECT_TRUE(w->FBook->sheet().text(6, TargetColumns::Code).isEmpty()) << c.what << ": nothing built";
  }
  // The category lookup needs a category first.
  auto w = open<frmrptCollectionTarget>();
  plat().clear();
  EXPECT_FALSE(w->Panel->categoryRequest());
  EXPECT_EQ(plat().lastText(), "Please Select the category.   ");
}

// Both windows are filled before either is shown, and the first is read only after the second has
// built. Settings or results kept in common would make one sheet take on the other's rows.
TEST_F(CollectionTargetWindows, TwoWindowsOfOneUserKeepTheirOwnReports) {
  auto grouped = open<frmrptCollectionTarget>();
  auto plain = open<frmrptCollectionTarget>();
  april(*grouped);
  april(*plain);
  grouped->Panel->CbCategory->setCurrentIndex(0);
  plain->Panel->ChZero->setChecked(false);
  grouped->CmShow->click();
  plain->CmShow->click();
  EXPECT_EQ(codeColumn(*grouped, 6, 9), QStringList({"Alpha", "A1", "A2", "Sub Total"}));
  // The windows differ in both the category and ChZero: this one has no headings and lists A3,
  // which the grouped sheet leaves out.
  EXPECT_EQ(codeColumn(*plain, 6, 10), QStringList({"A1", "A2", "A3", "A4", "Sub Total"}));
  EXPECT_EQ(plain->FBook->sheet().text(6, TargetColumns::Serial), "1") << "serials stay texts without the zero option";
}

TEST_F(CollectionTargetWindows, TheOlderWindowsDifferOnlyWhereTheirVariantsDo) {
  auto ii = open<frmrptCollectionTargetII>();
  EXPECT_EQ(ii->Panel->CbCategory->count(), 2);
  ASSERT_TRUE(ii->OpSwitch);
  EXPECT_FALSE(ii->CmSwitch);
  // The switch is one of the list options.
  ii->Panel->OptFlagged->setChecked(true);
  // OpSwitch and the panel's options exclude each other in both directions: pressing it clears
  // OptFlagged, and OptFull clears it in turn.
  ii->OpSwitch->click();
  EXPECT_FALSE(ii->Panel->OptFlagged->isChecked());
  EXPECT_TRUE(ii->Products->tickedProducts().isEmpty());
  ii->Panel->OptFull->click();
  EXPECT_FALSE(ii->OpSwitch->isChecked());
  // The switch left no product ticked; markAll("0") ticks them for the Show below, while "1", used
  // in the refusal cases, unticks them.
  ii->Products->markAll("0");
  april(*ii);
  ii->CmShow->click();
  const TargetColumns& k = ii->columns();
  EXPECT_EQ(ii->FBook->sheet().text(6, TargetColumns::Code), "A1");
  // The same agent has cash 800 in frmrptCollectionTarget, so 100 is counted elsewhere here.
  EXPECT_EQ(ii->FBook->sheet().number(6, k.cash), 700) << "cards go with the post-dated cheques";
  EXPECT_EQ(ii->FBook->sheet().number(6, k.pdChq), 200);

  auto backup = open<frmrptCollectionTarget_Backup>();
  EXPECT_EQ(backup->Label15->text(), "Collection Target_Backup");
  EXPECT_EQ(backup->windowTitle(), "Collection Target");
  april(*backup);
  backup->CmShow->click();
  EXPECT_EQ(backup->FBook->sheet().number(7, backup->columns().collectable), 1000) << "A2, not cut at the balance";

  auto live = open<frmrptCollectionTarget>();
  ASSERT_TRUE(live->CmSwitch);
  live->CmSwitch->click();  // first press: every product taking part
  EXPECT_EQ(live->Products->tickedProducts(), QStringList({"WKLY", "ZAV"}));
  // The button works as a toggle: the second press unticks what the first one ticked.
  live->CmSwitch->click();
  EXPECT_TRUE(live->Products->tickedProducts().isEmpty());
}

// The from date is the first of the closing month and the target runs to the end of the month
// after it. A closing date of 31 January 2013 gives 28 February, so the month's own length must be
// used, not a fixed number of days.
TEST_F(CollectionTargetWindows, APeriodChoiceSetsTheTargetMonthsAndExportNamesTheWindowsUnit) {
  struct Case {
    QDate closing;
    QDate from, targetUpto;
  } cases[] = {{QDate(2012, 8, 31), QDate(2012, 8, 1), QDate(2012, 9, 30)},
               {QDate(2013, 1, 31), QDate(2013, 1, 1), QDate(2013, 2, 28)}};
  for (const Case& c : cases) {
    auto w = open<frmrptCollectionTarget>();
    // The text "period" holds no dates, so the from date checked below can only have been worked
    // out from the closing date.
    w->Period->apply({c.closing, "period"});
    EXPECT_EQ(w->DTFrom->date(), c.from);
    EXPECT_EQ(w->DTTo->date(), c.closing);
    EXPECT_EQ(w->Panel->DtTargetTo->date(), c.closing);
    EXPECT_EQ(w->Panel->DtTargetUpto->date(), c.targetUpto);
    // The headings follow the chosen period; one before the short history's start is refused.
    if (c.closing < w->Panel->DtTargetFrom->date())
      EXPECT_EQ(plat().lastText(), "From Date Cannot be Greater than To Date.   ");
    else
      EXPECT_EQ(w->FBook->sheet().text(4, w->columns().copy), QLocale::c().toString(c.closing, "dd-MM-yy"));
  }
  // The evening paper's period runs the six days before its closing date, whatever its text
  // says; a period without a closing date runs from its text's first day to today.
  ctx().ProductCode = "BRV";
  // Both windows must follow the same rule. 7 August less six days is 1 August, although the text
  // begins with 31-Jul; that makes seven days counting both ends.
  for (const bool older : {false, true}) {
    std::unique_ptr<CollectionTargetForm> w;
    if (older) w = open<frmrptCollectionTargetII>();
    else w = open<frmrptCollectionTarget>();
    w->Period->apply({QDate(2012, 8, 7), "31-Jul-2012 To 07-Aug-2012"});
    EXPECT_EQ(w->DTFrom->date(), QDate(2012, 8, 1)) << older;
    EXPECT_EQ(w->DTTo->date(), QDate(2012, 8, 7)) << older;
    EXPECT_EQ(w->Panel->DtTargetTo->date(), QDate(2012, 8, 7)) << older;
    // Applied to the same window on purpose: the target date still holds 7 August from the first
    // choice, so the last check can tell a date left alone from one set again.
    w->Period->apply({QDate(), "24-Jul-2012 To 31-Jul-2012"});
    EXPECT_EQ(w->DTFrom->date(), QDate(2012, 7, 24)) << older;
    EXPECT_EQ(w->DTTo->date(), today()) << older;
    EXPECT_EQ(w->Panel->DtTargetTo->date(), QDate(2012, 8, 7)) << older << ": the target dates stay";
  }
  ctx().ProductCode = "ZAV";
  auto w = open<frmrptCollectionTarget>();
  plat().clear();
  // Export before any Show must refuse with a message instead of offering an empty sheet.
  w->CmExport->click();
  EXPECT_EQ(plat().lastText(), "No details found.   ");
  april(*w);
  w->CmShow->click();
  plat().acceptSuggested = true;
  w->CmExport->click();
  // Must stop the test when no save was asked for, since back() on an empty container is
  // undefined.
  ASSERT_FALSE(plat().saveCalls.empty());
  // section() keeps what stands before the first dot, so the file extension plays no part in the
  // check.
  EXPECT_EQ(plat().saveCalls.back().suggested.section('.', 0, 0), "Collection Target U01 01-Apr-2012");
}

TEST_F(CollectionTargetWindows, AFailingQueryShowsItsTextAndTheWindowStaysUsable) {
  auto w = open<frmrptCollectionTarget>();
  april(*w);
  // Renaming the table makes the query fail with a real database error that names the missing
  // table.
  db().exec("RENAME TABLE circ_outstanding TO circ_outstanding_away");
  plat().clear();
  w->CmShow->click();
  // A failed EXPECT lets the test run on, so the table gets its name back either way; an ASSERT
  // here could return first and leave it renamed.
  EXPECT_TRUE(plat().lastText().contains("circ_outstanding")) << plat().lastText().toStdString();
  db().exec("RENAME TABLE circ_outstanding_away TO circ_outstanding");
  // The same window is used again: a failed build must not leave it marked as building or
  // otherwise unable to show the next report.
  w->CmShow->click();
  EXPECT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "A1");
}

TEST_F(CollectionTargetWindows, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  // With this off, the click on Show returns while the build is still running, so the test has to
  // call waitForBuild() itself before it reads any result.
  plat().awaitWork = false;  // the window is watched while it builds
  auto w = open<frmrptCollectionTarget>();
  april(*w);
  {
    test::HeldTable held(circDb, "circ_outstanding", suffix);
    plat().clear();
    w->CmShow->click();
    // The reading waits for the table another workstation holds; the window's timer fires.
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w->isBuilding(); }));
    EXPECT_FALSE(w->reportShown());
    EXPECT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "");
    // The table must be released before the wait: the worker needs it to finish, and this thread,
    // once waiting, could no longer let it go.
    held.release();
    w->waitForBuild();
  }
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_TRUE(w->reportShown());
  EXPECT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "A1");
  EXPECT_NE(agent(w->report(), "A4"), nullptr);
}

TEST_F(CollectionTargetWindows, TheFirstBilledMonthReadsItsCollectionsFromTheStartUpYear) {
  // The session started in another year than the one in use: its books hold other collections
  // of May for A1 (a receipt, a dishonour and a post-dated cheque).
  const QString startUp = extraSchema("circulation");
  // The start-up year's amounts, 999 and 60, differ from the 800 and 150 of the year in use, so a
  // figure in the report tells which schema it was read from.
  db().exec("INSERT INTO " + startUp + ".circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_date, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag, rec_use_flag)"
            " VALUES ('U01', 'ZAV', 'R1', 'A1', 'S', '2012-05-05', 0, 0, 999, 0, 0)");
  db().exec("INSERT INTO " + startUp + ".circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
            " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag, je_use_flag)"
            " VALUES ('U01', 'J1', 'ZAV', '2012-05-06', 'A1', 'S', 'JE00011', 60, 0, 0, 0)");
  db().exec("INSERT INTO " + startUp + ".circ_pdc (unit_code, pdc_product_code, pdc_no, pdc_agent_code,"
            " pdc_agent_serialno, pdc_date, pdc_pay_type, pdc_total, pdc_cancel_flag, pdc_transfer_flag)"
            " VALUES ('U01', 'ZAV', 'C1', 'A1', 'SA1', '2012-05-07', 1, 70, 0, 0)");
  ctx().FinDb2 = startUp;
  // Only the period's text decides; the dates stay those of the fixture's April bill.
  struct Case {
    const char* period;
    int cash, disChq, pdChq;
  } cases[] = {
      {"01-Aug-2012 To 31-Aug-2012", 999, 60, 70},  // journals, receipts and cheques of the start-up year
      {"01-Apr-2012 To 30-Apr-2012", 800, 150, 70},  // only the post-dated cheques come from there
      {"01-aug-2012 To 31-Aug-2012", 800, 150, 70},  // the text is compared exactly
  };
  for (const Case& c : cases) {
    auto w = open<frmrptCollectionTarget>();
    april(*w);
    w->TxPeriod->setText(c.period);
    w->CmShow->click();
    const TargetAgent* a1 = agent(w->report(), "A1");
    // agent() can return null, and the checks below dereference the result, so the test stops here
    // if A1 is missing.
    ASSERT_NE(a1, nullptr) << c.period;
    EXPECT_EQ(opt(a1->cash), QString::number(c.cash)) << c.period;
    EXPECT_EQ(opt(a1->disChq), QString::number(c.disChq)) << c.period;
    EXPECT_EQ(opt(a1->pdChq), QString::number(c.pdChq)) << c.period;
  }
  // The older windows read every table from the year in use, whatever the period.
  auto b = open<frmrptCollectionTarget_Backup>();
  april(*b);
  b->TxPeriod->setText("01-Aug-2012 To 31-Aug-2012");
  b->CmShow->click();
  const TargetAgent* a1 = agent(b->report(), "A1");
  ASSERT_NE(a1, nullptr);
  // The August text would give 60 if this window read the start-up year's journals; 150 shows that
  // it does not.
  EXPECT_EQ(opt(a1->disChq), "150");
  ctx().FinDb2 = ctx().FinDb;
}

TEST_F(CollectionTargetWindows, TheArrearShortBoundsAreCheckedWhenTheToBoxIsLeft) {
  auto w = open<frmrptCollectionTarget>();
  // Qt gives keyboard focus only within the active window; without this the focus changes and the
  // focusWidget() checks below would not work.
  QApplication::setActiveWindow(w.get());
  TargetPanel& p = *w->Panel;
  struct Case {
    const char *from, *to;
    bool refused;
  } cases[] = {
      {"5", "10", false},   // typed key by key: the "1" on the way to 10 draws nothing
      {"5", "3", true},     // left below the from value: the message, the focus back, the value kept
      {"5", "5", false},
      {"0", "3", false},    // without a from value the check never fires
  };
  for (const Case& c : cases) {
    p.TxArrearShortFrom->setValue(Money::parse(c.from));
    plat().clear();
    p.TxArrearShortTo->setFocus();
    test::retype(p.TxArrearShortTo, c.to);
    EXPECT_TRUE(plat().texts().isEmpty()) << c.to << ": nothing while typing";
    // Return leaves the box, and that is the moment the bounds are compared.
    QTest::keyClick(p.TxArrearShortTo, Qt::Key_Return);
    // Equal bounds pass, so 5 to 5 draws nothing even though the message says "greater"; only a to
    // value below a non-zero from value is refused.
    EXPECT_EQ(plat().texts(), c.refused ? QStringList{"Arrear Short To Column must be greater than Arrear Short From"}
                                        : QStringList{})
        << c.from << " " << c.to;
    // Checks both directions: a refused value keeps the focus in the box, an accepted one lets it
    // move on.
    EXPECT_EQ(QApplication::focusWidget() == p.TxArrearShortTo, c.refused) << c.from << " " << c.to;
    EXPECT_EQ(p.TxArrearShortTo->value(), Money::parse(c.to)) << c.to;
  }
  // The other pairs check nothing.
  p.TxCurrShortFrom->setValue(Money::parse("5"));
  plat().clear();
  p.TxCurrShortTo->setFocus();
  test::retype(p.TxCurrShortTo, "3");
  QTest::keyClick(p.TxCurrShortTo, Qt::Key_Return);
  EXPECT_TRUE(plat().texts().isEmpty());
}

TEST_F(CollectionTargetWindows, EnterWalksTheTwoChains) {
  auto w = open<frmrptCollectionTarget>();
  QApplication::setActiveWindow(w.get());
  TargetPanel& p = *w->Panel;
  // Each pair is tested on its own, so the table's order does not matter. One chain runs from the
  // unit code through the category to Show; the other runs from the period through the target
  // dates and ranges, and its last box leads back to the unit code.
  const std::pair<QWidget*, QWidget*> steps[] = {
      {p.TxUnitCode, p.CbCategory},          {p.CbCategory, p.TxCategoryCode},
      {p.TxCategoryCode, p.TxCharacterFilter}, {p.TxCharacterFilter, w->CmShow},
      {w->TxPeriod, p.DtTargetFrom},         {p.DtTargetFrom, p.DtTargetUpto},
      {p.DtTargetUpto, p.ChActive},          {p.ChActive, p.ChInactive},
      {p.ChInactive, p.TxPrevShortFrom},     {p.TxPrevShortTo, p.TxCurrShortFrom},
      {p.TxArrearShortTo, p.TxOldArrearFrom}, {p.TxTargetShortTo, p.TxNMShortFrom},
      {p.TxNMShortTo, p.TxUnitCode},         {w->DTFrom, w->CmShow},
  };
  for (const auto& [from, to] : steps) {
    plat().clear();
    EXPECT_EQ(test::enterIn(from), to) << from->objectName().toStdString();
    EXPECT_TRUE(plat().texts().isEmpty()) << from->objectName().toStdString();
  }
}

TEST_F(CollectionTargetWindows, BoxesSelectTheirTextAndDeleteEmptiesOnlyTheUnitAndGroup) {
  auto w = open<frmrptCollectionTarget>();
  QApplication::setActiveWindow(w.get());
  TargetPanel& p = *w->Panel;
  // A range box given the focus selects its "0.00", so a typed amount replaces it.
  for (AmountEdit* box : {p.TxPrevShortFrom, p.TxArrearShortTo, p.TxNMShortTo}) {
    box->setFocus();
    // Runs the queued events, so that a selection made only after the focus has arrived is in
    // place before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), "0.00") << box->objectName().toStdString();
    QTest::keyClicks(box, "250");
    EXPECT_EQ(box->value(), Money::parse("250")) << box->objectName().toStdString();
  }
  // Delete in the category code removes a character; in the unit box it empties code and name.
  p.TxCategoryCode->setFocus();
  p.TxCategoryCode->setText("P12");
  // setText leaves the cursor at the end, where Delete has nothing to remove; from position 0 it
  // takes the "P" of "P12".
  p.TxCategoryCode->setCursorPosition(0);
  QTest::keyClick(p.TxCategoryCode, Qt::Key_Delete);
  EXPECT_EQ(p.TxCategoryCode->text(), "12");
  p.TxUnitCode->setFocus();
  QTest::keyClick(p.TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(p.TxUnitCode->text(), "");
  EXPECT_EQ(p.TxUnitName->text(), "");
  p.TxGroup->setText("Group one");
  // The group's code is held in the "tag" property beside the visible name. Emptying the text
  // alone would leave G1 behind, which is why groupCode() is checked as well.
  p.TxGroup->setProperty("tag", "G1");
  p.TxGroup->setFocus();
  QTest::keyClick(p.TxGroup, Qt::Key_Delete);
  EXPECT_EQ(p.TxGroup->text(), "");
  EXPECT_EQ(p.groupCode(), "");
}

TEST_F(CollectionTargetWindows, AClickOnTheTargetToDateDrawsTheHeadingsAgain) {
  auto w = open<frmrptCollectionTarget>();
  april(*w);
  w->CmShow->click();
  // Makes sure there is a report to wipe; otherwise the empty cell checked after the click would
  // prove nothing.
  ASSERT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "A1");
  // The click goes to the line edit inside the date box, since that child widget covers the text
  // and receives the mouse there.
  QTest::mouseClick(w->Panel->DtTargetTo->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(w->FBook->sheet().text(6, TargetColumns::Code), "") << "the report is wiped";
  EXPECT_EQ(w->FBook->sheet().text(4, w->columns().clBal), "Apr - 12");
}

// The target windows and the shortfall window keep their rows' markers ("det", "catname", "gap")
// for their own build and printout: none shows on the sheet, and the export writes them in
// hidden columns.
TEST_F(CollectionTargetWindows, NoTargetSheetShowsItsRowMarkersAndItsExportKeepsThemHidden) {
  // Holds functions that open the windows, not the windows themselves, so each one is created and
  // destroyed within its own pass of the loop. The wrapping turns the different window types into
  // one base pointer type.
  const std::vector<std::function<std::unique_ptr<CollectionTargetForm>()>> windows = {
      [this] { return std::unique_ptr<CollectionTargetForm>(open<frmrptCollectionTarget>()); },
      [this] { return std::unique_ptr<CollectionTargetForm>(open<frmrptCollectionTargetII>()); },
      [this] { return std::unique_ptr<CollectionTargetForm>(open<frmrptCollectionTarget_Backup>()); },
      [this] { return std::unique_ptr<CollectionTargetForm>(open<frmShort>()); },
  };
  for (const auto& make : windows) {
    std::unique_ptr<CollectionTargetForm> w = make();
    SCOPED_TRACE(w->objectName().toStdString());
    // The cast gives null for a window of another type, so the products are ticked here only where
    // it succeeds.
    if (auto* ii = qobject_cast<frmrptCollectionTargetII*>(w.get())) ii->Products->markAll("0");
    april(*w);
    w->Panel->CbCategory->setCurrentIndex(0);
    w->CmShow->click();
    const ReportSheet& s = w->FBook->sheet();
    // This must hold first: a sheet without markers would have no faults to report, and the next
    // check would pass without testing anything.
    ASSERT_GT(test::markersKept(s), 4) << "the rows carry their markers";
    // The faults are joined into one string, so a failure prints them all at once.
    EXPECT_EQ(test::markerFaults(*w->FBook).join("; ").toStdString(), "");
  }
}

// The general receipt report windows: their boxes and captions, the date check, the unit they
// refuse, F5 as the caption says, the drill-down into the right entry window with its key, and
// a configured schema the server lacks refused with a message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "reports/GeneralReceiptFixture.h"
#include "reports/ui/GeneralReceiptForms.h"
#include "support/StandInWindows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Four windows are tested over the receipts of the base fixture. The entry windows a drill-down
// would open are replaced, so a test reads what was handed over instead of opening a real one.
class GeneralReceiptWindowsTest : public GeneralReceiptReportTest {
 protected:
  // The entry windows stand in as windows that note the keys handed to them.
  StandInWindows entries_{{"frmCircGeneralReceipt", "frmGeneralReceipt"}};
  // A reference into entries_, so it must stay declared below it: members are initialised in
  // declaration order.
  QStringList& handed_ = entries_.handed;
};

// Only fills the boxes; the caller still has to press Show or F5 to build the report.
void setDates(ReceiptReportForm& w, const QDate& from, const QDate& to) {
  w.DtFrom->setDate(from);
  w.DtTo->setDate(to);
}

}  // namespace

TEST_F(GeneralReceiptWindowsTest, EachWindowHasItsBoxesAndRefusesToBeforeFrom) {
  frmrptOnAccGenReceipt onAcc;
  frmrptGenReceipt circ;
  frmrptPDGenReceipt pd;
  frmrptGenReceiptNew accounts;
  // The three flags say whether a window has that box at all: a window without it holds a null
  // pointer. title1 is compared as a prefix, the caption in full.
  struct Case {
    GeneralReceiptForm* w;
    QString caption, title1;
    bool onAccount, dishonoured, unit;
  } cases[] = {
      {&onAcc, "On Account General Receipt Report", "ZQ - Daily", false, false, false},
      {&circ, "General Receipt Report", "ZQ - Daily", true, false, false},
      {&pd, "General Receipt Report", "U01", true, false, false},
      {&accounts, "General Receipt Report", "U01", true, true, true},
  };
  for (const Case& c : cases) {
    GeneralReceiptForm& w = *c.w;
    const std::string what = w.objectName().toStdString();
    w.show();
    EXPECT_EQ(w.windowTitle(), c.caption) << what;
    EXPECT_TRUE(w.FBook->sheet().text(1, 1).startsWith(c.title1)) << what;
    EXPECT_EQ(w.FBook->sheet().text(2, 1), "Test Unit") << what;
    EXPECT_EQ(w.ChOnAccount != nullptr, c.onAccount) << what;
    EXPECT_EQ(w.ChDishonoured != nullptr, c.dishonoured) << what;
    EXPECT_EQ(w.TxUnitCode != nullptr, c.unit) << what;
    QStringList captions;
    for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport, w.CmClose}) captions << b->text();
    EXPECT_EQ(captions, QStringList({"Show - F5", "Print - F7", "Export- F11", "Close- F9"})) << what;

    // Emptied for each window, so that the counts below are its own: one message after Show, two
    // after Export.
    plat().messages.clear();
    setDates(w, QDate(2012, 5, 2), QDate(2012, 5, 1));
    w.CmShow_Click();
    // ASSERT, because the next line indexes the list. A failure here ends the whole test, and the
    // windows after this one go unchecked.
    ASSERT_EQ(plat().messages.size(), 1u) << what;
    EXPECT_EQ(plat().messages[0].text, "To date must be greater than From Date.   ") << what;
    // Rows 1 to 4 are the heading and the first receipt goes to row 5, so a counter of 4 means
    // that no report stands on the sheet.
    EXPECT_EQ(w.reportRow(), 4) << what;
    EXPECT_EQ(w.FBook->sheet().lastUsedRow(), 4) << what;
    EXPECT_EQ(w.focusWidget(), w.DtTo) << what;
    // Nothing built: Export says so.
    w.CmExport_Click();
    ASSERT_EQ(plat().messages.size(), 2u) << what;
    EXPECT_EQ(plat().messages[1].text, "No details found.   ") << what;
    w.close();
  }
}

TEST_F(GeneralReceiptWindowsTest, F5BuildsAndTheDoubleClickHandsTheReceiptToItsWindow) {
  frmrptGenReceipt circ;
  circ.show();
  setDates(circ, QDate(2012, 5, 1), QDate(2012, 5, 6));
  // The key goes to the window itself, not to the Show button, so the window has to act on it.
  QTest::keyClick(&circ, Qt::Key_F5);
  EXPECT_EQ(circ.FBook->sheet().text(5, GrecCol::ReceiptNo), "C1");
  EXPECT_GT(circ.reportRow(), 4);
  circ.drillDown(6);   // C2
  circ.drillDown(12);  // a pay-type row: nothing
  // Read after the row 12 call, which must leave C2 in place, and before the other windows'
  // drill-downs can touch the clipboard.
  EXPECT_EQ(QApplication::clipboard()->text(), "C2");

  frmrptGenReceiptNew accounts;
  accounts.show();
  setDates(accounts, QDate(2012, 3, 1), QDate(2012, 4, 30));
  accounts.CmShow_Click();
  EXPECT_EQ(accounts.FBook->sheet().text(7, GrecCol::ReceiptNo), "GR2");
  accounts.drillDown(7);

  frmrptPDGenReceipt pd;
  pd.show();
  setDates(pd, QDate(2012, 3, 1), QDate(2012, 4, 30));
  pd.CmShow_Click();
  pd.drillDown(5);  // opens nothing
  // Each entry is window, receipt number and date, parted by colons. The first window hands over
  // no date, so its entry ends in a bare colon. Two entries in all also prove that row 12 and the
  // third window handed over nothing.
  EXPECT_EQ(handed_, (QStringList{"frmCircGeneralReceipt:C2:", "frmGeneralReceipt:GR2:05-Apr-2012"}));
}

TEST_F(GeneralReceiptWindowsTest, AUnitNotTheUsersAndAMissingSchemaAreRefusedWithAMessage) {
  frmrptGenReceiptNew w;
  w.show();
  setDates(w, QDate(2012, 3, 1), QDate(2012, 4, 30));
  // Set directly, since keys typed into this box do not change it.
  w.TxUnitCode->setText("U09");
  plat().messages.clear();
  w.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, UnitPicker::kNotYourUnit);
  EXPECT_EQ(w.reportRow(), 4);
  EXPECT_EQ(w.FBook->sheet().lastUsedRow(), 4);

  // Set before the window is created, so that the missing schema is in force whenever the window
  // reads its configuration.
  Config::setValue("ClosedAccountsSchemas", QStringList{"accs_" + suffix + "_gone"});
  frmrptPDGenReceipt pd;
  pd.show();
  setDates(pd, QDate(2012, 3, 1), QDate(2012, 4, 30));
  // The refusal of U09 is still in the list and would make the count two.
  plat().messages.clear();
  pd.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  // The message has to name the schema; its ending is enough to tell this refusal from another.
  EXPECT_TRUE(plat().messages[0].text.contains("_gone"));
  EXPECT_EQ(pd.reportRow(), 4);
}

TEST_F(GeneralReceiptWindowsTest, TheAccountsYearsWindowStartsInItsUnitWalksOnEnterAndEmptiesTheUnitByCtrlDeleteAlone) {
  frmrptGenReceiptNew w;
  w.show();
  // Qt gives a widget keyboard focus only in the active window, and the walk below depends on
  // focus.
  QApplication::setActiveWindow(&w);
  EXPECT_EQ(w.focusWidget(), w.TxUnitCode);
  EXPECT_EQ(w.TxUnitName->text(), "Test Unit");
  // Enter walks unit, head, From, To and Show.
  const std::vector<std::pair<QWidget*, QWidget*>> walk = {
      {w.TxUnitCode, w.TxHead}, {w.TxHead, w.DtFrom}, {w.DtFrom, w.DtTo}, {w.DtTo, w.CmShow}};
  // Each step sets its own starting focus, so one failed step does not upset the next.
  for (const auto& [from, to] : walk) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), to) << from->objectName().toStdString();
  }
  // Typing and a plain Delete leave the unit; Ctrl+Delete empties code and name.
  w.TxUnitCode->setFocus();
  QTest::keyClick(w.TxUnitCode, Qt::Key_Delete);
  QTest::keyClicks(w.TxUnitCode, "X");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.TxUnitName->text(), "Test Unit");
  QTest::keyClick(w.TxUnitCode, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(w.TxUnitCode->text(), "");
  EXPECT_EQ(w.TxUnitName->text(), "");
  // Delete in the head box deletes a character, as in any typed box.
  w.TxHead->setFocus();
  w.TxHead->setText("H1");
  // setText leaves the cursor at the end, where Delete would remove nothing; from position 0 it
  // takes the H and leaves "1".
  w.TxHead->setCursorPosition(0);
  QTest::keyClick(w.TxHead, Qt::Key_Delete);
  EXPECT_EQ(w.TxHead->text(), "1");
  // Otherwise the leftover "1" would still be in the head box at the Show below.
  w.TxHead->clear();
  // An empty unit reads no receipt: the totals at 0.00 and the summary's Total alone.
  setDates(w, QDate(2012, 3, 1), QDate(2012, 4, 30));
  plat().messages.clear();
  w.CmShow_Click();
  // Unlike a unit that is not the user's, an empty one is not refused: the report is built without
  // a message.
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(w.FBook->sheet().text(7, GrecCol::Party), "Cash Total");
  EXPECT_EQ(w.FBook->sheet().text(10, GrecCol::Amount), "0.00");
  // reportRow() is the last row written, here the summary's Total.
  EXPECT_EQ(w.FBook->sheet().text(w.reportRow(), GrecCol::Party), "Total");
  EXPECT_EQ(w.FBook->sheet().text(w.reportRow(), GrecCol::Amount), "0.00");
}

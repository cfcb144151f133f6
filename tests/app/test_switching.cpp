// Changing unit and financial year from the Tools menu.
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <QFontMetrics>
#include <QTableView>

#include "FrameFixture.h"
#include "app/core/StartingData.h"
#include "common/core/DateFormat.h"

namespace circ::test {
namespace {

// Sets up units and years so that each rule of the two change windows has a row that would show it
// broken. The tests run the real menu actions of the main window and then read ctx(), the captions
// and the collected messages.
class Switching : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const QString units = qualified(masterDb, "unitmaster");
    const QString access = qualified(masterDb, "unitaccess");
    // U02 has priority 1 and U01 has 2, so the order by priority differs from the order by code.
    // U03 is the one unit with unit_app_circ set to 1.
    db().exec("INSERT INTO " + units +
              " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('U01', 'Test Unit', 2, 0),"
              " ('U02', 'Second Unit', 1, 0), ('U03', 'Closed Unit', 3, 1), ('U04', 'Other Unit', 4, 0)");
    // User 1 has access to U03 and must still not see it because of its flag. U04 belongs to user
    // 2 alone. That leaves U02 and U01 for the list.
    db().exec("INSERT INTO " + access + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03'), (2, 'U04')");
    // The default year is inserted before the older one, while the window is expected to show the
    // older one first, so insertion order cannot pass for sorting.
    db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) VALUES"
              " ('U01', '2012-2013', '2012-04-01', '2013-03-31', ?, 1),"
              " ('U01', '2011-2012', '2011-04-01', '2012-03-31', 'circulation1112', 0)",
              {circDb});
  }

  // The unit window and the year window both call their table GrUnit, so one helper serves both.
  QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>("GrUnit"); }
  // A cell without an item reads as empty text, which lets the tests compare the blank rows below
  // the data.
  QString cell(QWidget* w, int r, int c) {
    QTableWidgetItem* it = grid(w)->item(r, c);
    return it ? it->text() : QString();
  }
};

TEST_F(Switching, ChangesAreRefusedWhileAnyWindowIsOpen) {
  frmMain* m = freshMain();
  standIn("frmCircReceiptList");
  m->action("mnuTrReceipt")->trigger();
  ASSERT_NE(child("frmCircReceiptList"), nullptr);
  for (const char* item : {"mnuChangeUnit", "mnuChangeFinancialYear", "mnuChangeProduct"}) {
    SCOPED_TRACE(item);
    plat().clear();
    m->action(item)->trigger();
    ASSERT_EQ(plat().messages.size(), 1u);
    EXPECT_EQ(plat().messages[0].text, "Close All forms and try again!!!!");
    EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    // The receipt list is still the one child, so the refused change opened no window of its own.
    EXPECT_EQ(m->childForms().size(), 1);
    EXPECT_FALSE(m->IsFormLoaded("frmProductList"));
  }
  // With the product choice open beside the main window, the other changes wait too.
  child("frmCircReceiptList")->close();
  // Lets the closing finish, so that the list no longer counts as an open window for the next
  // action.
  settle();
  m->action("mnuChangeProduct")->trigger();
  ASSERT_TRUE(m->IsFormLoaded("frmProductList"));
  plat().clear();
  m->action("mnuChangeUnit")->trigger();
  EXPECT_EQ(plat().texts(), QStringList{"Close All forms and try again!!!!"});
  EXPECT_FALSE(m->IsFormLoaded("frmSwitch"));
}

TEST_F(Switching, UnitListShowsTheUsersUnitsByPriorityAndGrows) {
  frmMain* m = freshMain();
  m->action("mnuChangeUnit")->trigger();
  QWidget* w = child("frmSwitch");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Change Unit");
  // Centred in the main window.
  const QRect area = m->mdi()->viewport()->rect();
  EXPECT_NEAR(w->parentWidget()->geometry().center().x(), area.center().x(), 2);
  EXPECT_NEAR(w->parentWidget()->geometry().center().y(), area.center().y(), 2);
  // The table has at least nine rows. With two units, seven of them are blank.
  EXPECT_EQ(grid(w)->rowCount(), 9);
  EXPECT_EQ(cell(w, 0, 0), "U02");
  EXPECT_EQ(cell(w, 0, 1), "Second Unit");
  EXPECT_EQ(cell(w, 1, 0), "U01");
  EXPECT_EQ(cell(w, 2, 0), "");
  // The code is in a hidden column. The tests read it there, but have to set the current cell in
  // column 1.
  EXPECT_TRUE(grid(w)->isColumnHidden(0));
  // The window must be gone before the menu is used again, since an open window makes the change
  // refuse.
  w->close();
  settle();

  // Ten units: the grid takes a tenth row.
  QStringList values;
  // Eight units, X10 to X17, join the two already listed. Their priorities 10 to 17 put them after
  // U02 and U01, so X17 ends in row 9.
  for (int i = 10; i < 18; ++i) values << QString("('X%1', 'Unit %1', %1, 0)").arg(i);
  db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES " +
            values.join(','));
  db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") +
            " (user_id, unit_code) SELECT 1, unit_code FROM " + qualified(masterDb, "unitmaster") +
            " WHERE unit_code LIKE 'X%'");
  m->action("mnuChangeUnit")->trigger();
  w = child("frmSwitch");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(grid(w)->rowCount(), 10);
  EXPECT_EQ(cell(w, 9, 0), "X17");
}

TEST_F(Switching, UnitSwitchChangesUnitAndCaptionOnly) {
  frmMain* m = freshMain();
  const QString panel1 = m->panelText(1);
  m->action("mnuChangeUnit")->trigger();
  // A QPointer turns null when its widget is destroyed, which is how the last line of this test
  // sees that the window has gone.
  QPointer<QWidget> w = child("frmSwitch");
  // Row 0 holds U02, the unit with the lowest priority number.
  grid(w)->setCurrentCell(0, 1);
  QTest::mouseClick(w->findChild<QPushButton*>("CmSwitch"), Qt::LeftButton);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Do you want to change the unit... ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  // No answer was prepared, and the question counts as accepted: the checks that follow see the
  // change made.
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(ctx().UnitCode, "U02");
  EXPECT_EQ(ctx().CurrentUnitName, "Second Unit");
  EXPECT_EQ(m->windowTitle(), "Tarvessa (Pvt.) LTD     Second Unit" + QString(47, ' ') + "[Current User : admin ]");
  // The panel and the schema belong to the financial year, which a change of unit leaves alone.
  EXPECT_EQ(m->panelText(1), panel1);
  EXPECT_EQ(ctx().FinDb, circDb);
  settle();
  EXPECT_TRUE(w.isNull());
}

// A unit the set-up tool added while the program runs: once Change Unit reaches it, the code
// columns show its longer codes whole (its receipt numbers in the receipt list).
TEST_F(Switching, AUnitAddedMeanwhileHasItsCodesShownWholeAfterTheSwitch) {
  // Run once before the main window exists, for the units known then, and again below once BRANCHX
  // is stored. The widths must follow the second state, not the one at the program's start.
  writeNumberSeries(db(), circDb, masterDb);
  frmMain* m = freshMain();
  db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
            " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('BRANCHX', 'Far Branch', 0, 0)");
  // Without this access row the new unit would not be listed. Its priority 0 puts it above U02, in
  // row 0.
  db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'BRANCHX')");
  writeNumberSeries(db(), circDb, masterDb);
  // The unit's seven-letter code is part of the number, so it is longer than one built with a
  // three-letter code such as U01.
  const QString code = "RCWKLYBRANCHX000001";
  m->action("mnuChangeUnit")->trigger();
  QWidget* w = child("frmSwitch");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(cell(w, 0, 0), "BRANCHX");
  grid(w)->setCurrentCell(0, 1);
  QTest::mouseClick(w->findChild<QPushButton*>("CmSwitch"), Qt::LeftButton);
  ASSERT_EQ(ctx().UnitCode, "BRANCHX");
  settle();
  m->action("mnuTrReceipt")->trigger();
  QWidget* list = child("frmCircReceiptList");
  ASSERT_NE(list, nullptr);
  auto* receipts = list->findChild<QTableView*>("GrReceipt");
  ASSERT_NE(receipts, nullptr);
  // Makes sure that column 1 is the receipt number before its width is measured.
  ASSERT_EQ(receipts->model()->headerData(1, Qt::Horizontal).toString(), "Receipt No");
  // The text as the table's own font draws it, and 6 pixels more so that it is not cut at the
  // edges.
  EXPECT_GE(receipts->columnWidth(1), receipts->fontMetrics().horizontalAdvance(code) + 6);
}

TEST_F(Switching, UnitSwitchCancelOrEmptyRowChangesNothing) {
  frmMain* m = freshMain();
  const QString caption = m->windowTitle();
  m->action("mnuChangeUnit")->trigger();
  QWidget* w = child("frmSwitch");
  // An empty row: no question, nothing changes.
  grid(w)->setCurrentCell(5, 1);
  // Return in the table acts like the CmSwitch button. Row 5 is blank, as there are just two
  // units.
  QTest::keyClick(grid(w), Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty());
  // Cancel in the question.
  grid(w)->setCurrentCell(0, 1);
  // Prepared before the key press, because the question is asked and answered while the key is
  // being handled.
  plat().answer(false);
  QTest::keyClick(grid(w), Qt::Key_Return);
  // One message in all, so the blank row asked nothing and this row asked once.
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(ctx().UnitCode, "U01");
  EXPECT_EQ(m->windowTitle(), caption);
  // A cancelled question leaves the window open for another choice.
  EXPECT_EQ(child("frmSwitch"), w);
  // Esc closes the window.
  QTest::keyClick(grid(w), Qt::Key_Escape);
  settle();
  EXPECT_EQ(child("frmSwitch"), nullptr);
}

TEST_F(Switching, OlderYearDisablesFinalizeAndDefaultYearEnablesItAgain) {
  frmMain* m = freshMain();
  // The same action is asked again after each change of year, to see it disabled and enabled.
  QAction* finalize = m->menu("mnuFinalize")->menuAction();
  ASSERT_TRUE(finalize->isEnabled());
  m->action("mnuChangeFinancialYear")->trigger();
  QWidget* w = child("frmFinancialYear");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), " Financial Year");
  // Twelve rows at least here, where the unit window has nine.
  EXPECT_EQ(grid(w)->rowCount(), 12);
  EXPECT_EQ(cell(w, 0, 1), "2011-2012");
  EXPECT_EQ(cell(w, 0, 2), "01-Apr-2011");
  EXPECT_EQ(cell(w, 1, 1), "2012-2013");

  grid(w)->setCurrentCell(0, 1);
  // The click goes to the viewport, because that is the widget in which a table receives the
  // mouse. The point is the centre of the chosen cell.
  doubleClick(grid(w)->viewport(), grid(w)->visualRect(grid(w)->model()->index(0, 1)).center());
  ASSERT_FALSE(plat().messages.empty());
  EXPECT_EQ(plat().messages[0].text, "Do you want to change the Financial Year to \r\n" + QString(13, ' ') + "2011-2012");
  EXPECT_EQ(ctx().FinFrom, QDate(2011, 4, 1));
  EXPECT_EQ(ctx().FinTo, QDate(2012, 3, 31));
  EXPECT_EQ(ctx().FinPeriod, "2011-2012");
  EXPECT_EQ(ctx().FinDb, "circulation1112");
  // The row for 2011-2012 has the default flag 0, and this is what disables the finalize menu
  // below.
  EXPECT_FALSE(ctx().FinDefault);
  // Stays with the schema found at the start, although FinDb has moved to the older year.
  EXPECT_EQ(ctx().FinDb2, circDb);
  EXPECT_FALSE(finalize->isEnabled());
  // The finalize windows cannot be reached while the year is closed.
  standIn("frmFinalizeReceipt");
  // Triggers the item directly, without opening the menu, so a disabled menu has to stop this way
  // in as well.
  m->action("mnuFinalizeReceipts")->trigger();
  EXPECT_EQ(child("frmFinalizeReceipt"), nullptr);
  EXPECT_EQ(m->panelText(1), "Brondeval Circulation       Test Unit  [User : admin ]     "
                             "[Financial Year 01-Apr-2011 - 31-Mar-2012]");
  EXPECT_EQ(m->LbFinYear->text(), "Financial Year 01-Apr-2011 - 31-Mar-2012");
  settle();
  EXPECT_EQ(child("frmFinancialYear"), nullptr);

  m->action("mnuChangeFinancialYear")->trigger();
  w = child("frmFinancialYear");
  grid(w)->setCurrentCell(1, 1);
  QTest::mouseClick(w->findChild<QPushButton*>("CmSwitch"), Qt::LeftButton);
  EXPECT_TRUE(ctx().FinDefault);
  EXPECT_EQ(ctx().FinDb, circDb);
  EXPECT_TRUE(finalize->isEnabled());
  m->action("mnuFinalizeReceipts")->trigger();
  // The same trigger that did nothing before opens the window now, so it was the closed year that
  // held it back.
  EXPECT_NE(child("frmFinalizeReceipt"), nullptr);
}

TEST_F(Switching, YearSwitchCancelOrEmptyRowChangesNothing) {
  frmMain* m = freshMain();
  const QString label = m->LbFinYear->text();
  m->action("mnuChangeFinancialYear")->trigger();
  QWidget* w = child("frmFinancialYear");
  // Row 4 is below the two years and therefore blank.
  grid(w)->setCurrentCell(4, 1);
  QTest::mouseClick(w->findChild<QPushButton*>("CmSwitch"), Qt::LeftButton);
  EXPECT_TRUE(plat().messages.empty());
  grid(w)->setCurrentCell(0, 1);
  // Row 0 is the older year, so an accepted question would have changed all the values checked
  // below.
  plat().answer(false);
  QTest::mouseClick(w->findChild<QPushButton*>("CmSwitch"), Qt::LeftButton);
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(ctx().FinFrom, QDate(2012, 4, 1));
  EXPECT_EQ(ctx().FinDb, circDb);
  EXPECT_TRUE(ctx().FinDefault);
  EXPECT_EQ(m->LbFinYear->text(), label);
  EXPECT_TRUE(m->menu("mnuFinalize")->menuAction()->isEnabled());
}

TEST_F(Switching, YearWithoutItsRowKeepsSchemaAndFlag) {
  // Rows sharing the dates: the last one read wins; no row: the dates alone change.
  db().exec("DELETE FROM ac_fin_year WHERE ac_period = '2011-2012'");
  frmMain* m = freshMain();
  m->action("mnuChangeFinancialYear")->trigger();
  QWidget* w = child("frmFinancialYear");
  // With the older year deleted, row 0 is the default year. Its start date is overwritten in the
  // table, so the dates shown match no row in the database.
  grid(w)->item(0, 2)->setText("01-Apr-2010");
  grid(w)->setCurrentCell(0, 1);
  QTest::keyClick(grid(w), Qt::Key_Return);
  // The dates come from the text in the table, while schema and flag come from the stored row.
  // With no such row, the last two keep their former values.
  EXPECT_EQ(ctx().FinFrom, QDate(2010, 4, 1));
  EXPECT_EQ(ctx().FinDb, circDb);
  EXPECT_TRUE(ctx().FinDefault);
  EXPECT_TRUE(m->menu("mnuFinalize")->menuAction()->isEnabled());
}

}  // namespace
}  // namespace circ::test

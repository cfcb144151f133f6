// The scheme list: which schemes it shows and how, New by the allowed users, the hand-over to
// the scheme master, Disable.
#include <gtest/gtest.h>

#include <QTest>
#include <QSignalSpy>
#include <QPointer>
#include <QAbstractButton>

#include "common/core/Audit.h"
#include "common/core/ReportSheet.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeMaster.h"
#include "schemes/ui/frmSchemeList.h"
#include "schemes/ui/frmSchemeMaster.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// Each test opens the list through WindowRegistry on the rows SetUp stores, and TearDown closes
// whatever the test left open. Row 1 of the sheet is the caption row and schemes start at row 2,
// so rowCounter() is one more than the number of schemes listed.
class SchemeListTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The next code of unit U01's series; a new scheme's code box must show it.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SC_U01', 'SCU0100000009')");
    // Three rows belong in the list: the active ZAV schemes, one of them from unit U02. 'Retired'
    // is left out because it is disabled, 'Evening' because its product is BRV.
    db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_months,"
              " sch_days, sch_amt, sch_bill_type, sch_disabled) VALUES"
              " ('SCU0100000001', 'Year and half', 'U01', 'ZAV', 1, 6, 0, 450, 1, 0),"
              " ('SCU0200000001', 'Other unit', 'U02', 'ZAV', 0, 6, 0, 99.5, 0, 0),"
              " ('SCU0100000002', 'Fortnight', 'U01', 'ZAV', 0, 0, 15, 20, 1, 0),"
              " ('SCU0100000003', 'Retired', 'U01', 'ZAV', 1, 0, 0, 10, 1, 1),"
              " ('SCU0100000004', 'Evening', 'U01', 'BRV', 1, 0, 0, 10, 1, 0)");
  }
  void TearDown() override {
    // Tests may leave windows open, so these go before the base class tears down. The name is
    // looked up again after each delete, which also catches a second window of the same name.
    for (const char* n : {"frmSchemeList", "frmSchemeMaster"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    DbTest::TearDown();
  }
  // The texts of one sheet row, from Sl No to Bill Cycle. Sheet columns count from 1 and the
  // returned list from 0, so column c stands at index c - 1.
  QStringList row(frmSchemeList* l, int r) {
    QStringList out;
    for (int c = SchemeListCol::SlNo; c <= SchemeListCol::BillCycle; ++c) out << l->FbScheme->sheet().text(r, c);
    return out;
  }
};

TEST_F(SchemeListTest, ListsTheProductsActiveSchemesOfEveryUnit) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(row(l, 1), (QStringList{"Sl No", "Code", "Name", "Dration", "Amount", "Bill Cycle"}));
  EXPECT_EQ(l->rowCounter(), 4);
  QStringList listed;
  // The serial number is cut off and the lines are sorted, so the test does not depend on the
  // order of the list. The duration shows one unit only: 1 year and 6 months reads "1 Years".
  for (int r = 2; r <= 4; ++r) listed << row(l, r).mid(SchemeListCol::Code - 1).join('|');
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"SCU0100000001|Year and half|1 Years|450.00|Monthly",
                                 "SCU0100000002|Fortnight| 15 days|20.00|Monthly",
                                 "SCU0200000001|Other unit| 6 Months|99.50|Weekly"}));
}

// The captions in row 1 with their widths, in Arial 8 bold, boxed, on grey.
TEST_F(SchemeListTest, TheListKeepsItsCaptionsAndWidths) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  ASSERT_NE(l, nullptr);
  const ReportSheet& s = l->FbScheme->sheet();
  const QList<int> widths{1500, 3500, 12700, 2500, 4000, 3500};
  for (int c = SchemeListCol::SlNo; c <= SchemeListCol::BillCycle; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s.columnWidth(c), widths[c - 1]);
    EXPECT_EQ(s.style(1, c).font, arial8(true));
    EXPECT_EQ(s.style(1, c).borders, quint8(EdgeAll));
    EXPECT_EQ(s.style(1, c).fill, Rgb(SheetColor::LightGrey));
  }
}

TEST_F(SchemeListTest, NewOnlyForAllowedUsersAndADoubleClickShowsTheScheme) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  // The list is already open when the user changes, so the right to New has to be checked at the
  // click.
  ctx().UserId = "9";
  l->CmNew_Click();
  EXPECT_EQ(plat().lastText(), "You are not permitted to perform this task.   ");
  EXPECT_EQ(openWindowNamed("frmSchemeMaster"), nullptr);
  ctx().UserId = "1";
  l->CmNew_Click();
  auto* m = static_cast<frmSchemeMaster*>(openWindowNamed("frmSchemeMaster"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->CmNew->text(), "Save - F5");
  EXPECT_EQ(m->TxSchemeCode->text(), "SCU0100000009");
  // With this window gone, the next lookups can only find one opened by viewRow.
  delete m;

  l->viewRow(1);  // the header row opens nothing
  EXPECT_EQ(openWindowNamed("frmSchemeMaster"), nullptr);
  // The row is searched by code, since the listing order is not fixed here. The code must be
  // listed, as nothing else ends the loop.
  int row = 2;
  while (l->FbScheme->sheet().text(row, SchemeListCol::Code) != "SCU0100000002") ++row;
  l->viewRow(row);
  m = static_cast<frmSchemeMaster*>(openWindowNamed("frmSchemeMaster"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->TxSchemeName->text(), "Fortnight");
  // "New - F2" shows that the scheme is only on view; after New the same button read "Save - F5".
  EXPECT_EQ(m->CmNew->text(), "New - F2");
}

TEST_F(SchemeListTest, DisableRetiresTheActiveRowsScheme) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  int row = 2;
  while (l->FbScheme->sheet().text(row, SchemeListCol::Code) != "SCU0100000001") ++row;
  // Makes the scheme's row the active one, which is the row Disable acts on.
  l->FbScheme->sheet().noteViewPosition(1, 1, row, 1);
  l->CmDisable_Click();
  // Disable also lists again: the caption row and two schemes remain.
  EXPECT_EQ(l->rowCounter(), 3);
  EXPECT_EQ(db().scalar("SELECT sch_disabled FROM circ_schememaster WHERE sch_code = 'SCU0100000001'").toInt(), 1);
  // The header row active: nothing changes.
  l->FbScheme->sheet().noteViewPosition(1, 1, 1, 1);
  l->CmDisable_Click();
  // Two are disabled in all: 'Retired' from SetUp and the one disabled above.
  EXPECT_EQ(db().scalar("SELECT SUM(sch_disabled) FROM circ_schememaster").toInt(), 2);
}

// In an older year Disable writes nothing there and says why, as the scheme master does.
TEST_F(SchemeListTest, DisableInAnOlderYearWritesNothing) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  int row = 2;
  while (l->FbScheme->sheet().text(row, SchemeListCol::Code) != "SCU0100000001") ++row;
  l->FbScheme->sheet().noteViewPosition(1, 1, row, 1);
  const int before = db().scalar("SELECT SUM(sch_disabled) FROM circ_schememaster").toInt();
  // Set after the list has opened, so the refusal comes from the click itself.
  ctx().FinDefault = false;
  plat().clear();
  l->CmDisable_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(db().scalar("SELECT SUM(sch_disabled) FROM circ_schememaster").toInt(), before);
}

// F5 lists again what was stored since; the keys the captions name press their buttons, F7 and
// Esc do nothing.
TEST_F(SchemeListTest, F5ListsAgainAndTheCaptionsKeysPressTheirButtons) {
  auto* l = static_cast<frmSchemeList*>(WindowRegistry::open("frmSchemeList"));
  ASSERT_NE(l, nullptr);
  // A list never shown would pass the last check, not visible, without F9 doing anything.
  l->show();
  ASSERT_EQ(l->rowCounter(), 4);
  // Changed behind the open list: the count must stay 4 through F7 and Esc and fall to 3 only at
  // F5.
  db().exec("UPDATE circ_schememaster SET sch_disabled = 1 WHERE sch_code = 'SCU0100000002'");
  for (Qt::Key k : {Qt::Key_F7, Qt::Key_Escape}) {
    QTest::keyClick(l->FbScheme, k);
    EXPECT_TRUE(plat().messages.empty()) << k;
    EXPECT_EQ(plat().saveCalls.size(), 0u) << k;
  }
  EXPECT_EQ(openWindowNamed("frmSchemeList"), l);
  EXPECT_EQ(l->rowCounter(), 4);
  QTest::keyClick(l->FbScheme, Qt::Key_F5);
  EXPECT_EQ(l->rowCounter(), 3);
  // Questions the buttons raise from here on are answered no.
  plat().defaultAnswer = false;
  for (QAbstractButton* b : l->findChildren<QAbstractButton*>()) {
    const int key = keyNamedIn(b->text());
    // Skips buttons whose caption names no key and those that cannot be pressed now. F9 closes the
    // list, so it is left for the end.
    if (!key || key == Qt::Key_F9 || !b->isVisibleTo(l) || !b->isEnabled()) continue;
    SCOPED_TRACE(b->text().toStdString());
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // A button pressed earlier may have opened another window, so the list is made active again
    // before its key is sent.
    l->activateWindow();
    QTest::keyClick(l->FbScheme, Qt::Key(key));
    EXPECT_EQ(clicked.count(), 1);
  }
  // Becomes null if closing deletes the window, so either a deleted or a hidden list passes.
  QPointer<QWidget> list = l;
  QTest::keyClick(l->FbScheme, Qt::Key_F9);
  EXPECT_TRUE(!list || !list->isVisible());
}

}  // namespace

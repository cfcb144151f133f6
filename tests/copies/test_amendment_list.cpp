/*
 * These tests run the amendment list against rows stored in a test database, first through the row
 * query and then through the list window. The fixture stores one row for each case the list must
 * keep or leave out, and the tests compare amendment codes, sheet cells and an exported workbook
 * with them. The window tests send real key presses and clicks, and read the result from the
 * sheet, the recorded platform calls and the amendment window. Windows opened through the registry
 * outlive the test body, so the fixture deletes them before its base tears down.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "AmendmentFixture.h"
#include "common/core/ClosedDates.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/AmendmentList.h"
#include "copies/ui/frmAmendments.h"
#include "copies/ui/frmAmentmendList.h"
#include "copies/ui/frmPromoterAmendmentList.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using test::onNextModal;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

// Day 11 carries six rows, of which an ordinary user sees three: AM000003, AM000004 and AM000005.
// The expected row numbers and codes in every test depend on this set, so a row added here shifts
// them.
class AmendmentListTest : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    // Day 11: rows of every kind the list tells apart.
    row("AM000005", "A1", "S1", "CP00000005", "DEFA1", 4, 2, 0, 0, 0, "R01");
    row("AM000003", "A1", "S1", "CP00000001", "SUB01", 3, 0, 1, 0, 0, "");
    row("AM000004", "A2", "S2", "CP00000005", "DEFA2", 1, 0, 1, 0, 1, "R02");  // posted by a transfer
    row("AM000006", "A2", "S2", "CP00000005", "DEFA2", 0, 0, 1, 1, 0, "R02");  // use flag 1
    row("AM000007", "A2", "S2", "CPNOTYPE", "DEFA2", 0, 5, 0, 0, 0, "R01");    // unknown copy type
    row("AM000008", "A9", "S9", "CP00000005", "DEFA9", 0, 5, 0, 0, 0, "R01");  // agent of another unit
    // Dated one day later, so it shows that the date filter works: it must not appear in any list
    // for day 11.
    row("AM000009", "A1", "S1", "CP00000005", "DEFA1", 6, 1, 0, 0, 0, "R01", dec(12));
    // Agent serial S9 exists only under unit U02, which is what keeps AM000008 out of the lists
    // asked for U01.
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U02', 'S9', 'Far Away', 'Elsewhere')");
  }
  void TearDown() override {
    // Each lookup runs again after a delete, so several windows of one name are all removed. The
    // loop ends only because a deleted window is no longer found.
    for (const char* name : {"frmAmentmendList", "frmAmendments"})
      while (QWidget* w = openWindowNamed(name)) delete w;
    AmendmentFixture::TearDown();
  }
  // Takes the copy type before the sub code, while storeRow wants the sub code first; the two
  // strings change places in the call, and the compiler would not notice a mix-up.
  void row(const QString& code, const QString& agent, const QString& serial, const QString& type, const QString& sub,
           int previous, int plus, int minus, int useFlag, int autoFlag, const QString& reason,
           const QDate& d = dec(11)) {
    storeRow(code, agent, serial, sub, type, d, previous, plus, minus, useFlag, autoFlag, reason);
  }
  frmAmentmendList* openList() {
    auto* l = static_cast<frmAmentmendList*>(WindowRegistry::open("frmAmentmendList"));
    return l;
  }
  // The list's columns of a sheet row, numbers as the sheet shows them.
  static QStringList sheetRow(const ReportSheet& s, int r) {
    QStringList out;
    // Column constants count from 1 as the sheet does, and the hidden amendment code column is
    // read as well.
    for (int c = AmendmentListCol::AgentCode; c <= AmendmentListCol::Reason; ++c) out << s.text(r, c);
    return out;
  }
  static QStringList codes(const QList<QVariantList>& rows) {
    QStringList out;
    // A query row is a list counted from 0, so the sheet's column constant is reduced by one.
    for (const QVariantList& r : rows) out << r[AmendmentListCol::AmendmentCode - 1].toString();
    return out;
  }
};

TEST_F(AmendmentListTest, RowsByFlagsAndCheckBoxes) {
  const QList<QVariantList> all = amendmentListRows(db(), {"U01", dec(11)}, WorkingYear::current(), WorkSession::current());
  // The rows come back in code order although AM000005 was stored first.
  ASSERT_EQ(codes(all), (QStringList{"AM000003", "AM000004", "AM000005"}));
  // The subscriber's name, the agent's own line as DEFAULT, an empty reason.
  EXPECT_EQ(all[0], (QVariantList{"A1", "Ravi Stores, Kottayam", "Thomas", "SALE", 3, 0, 1, 2, "AM000003", "SUB01",
                                  QVariant()}));
  EXPECT_EQ(all[2][AmendmentListCol::Subscriber - 1].toString(), "DEFAULT");
  EXPECT_EQ(all[2][AmendmentListCol::Reason - 1].toString(), "New Shop");

  struct Case {
    const char* name;
    bool flagged, dropped, avoidAuto;
    QStringList codes;
  };
  // The dropped filter keeps the rows with minus copies, so AM000005 with 2 plus and 0 minus goes.
  // Avoid auto removes AM000004, the one visible row with the auto flag. The flagged user gains
  // AM000006, but the unknown copy type and the other unit's agent stay out.
  const std::vector<Case> cases = {
      {"dropped", false, true, false, {"AM000003", "AM000004"}},
      {"avoid auto", false, false, true, {"AM000003", "AM000005"}},
      {"both", false, true, true, {"AM000003"}},
      {"a user with the flag sees both flags", true, false, false, {"AM000003", "AM000004", "AM000005", "AM000006"}},
  };
  for (const Case& c : cases) {
    // Set for every case, because the context is shared and a value left by one case would change
    // the next.
    ctx().UserTypeFlag = c.flagged;
    EXPECT_EQ(codes(amendmentListRows(db(), {"U01", dec(11), c.dropped, c.avoidAuto}, WorkingYear::current(), WorkSession::current())), c.codes)
        << c.name;
  }
  ctx().UserTypeFlag = false;
  EXPECT_TRUE(amendmentListRows(db(), {"U01", dec(13)}, WorkingYear::current(), WorkSession::current()).isEmpty());
}

TEST_F(AmendmentListTest, ShowExportAndTheNextOpenDay) {
  plat().acceptSuggested = true;
  frmAmentmendList* l = openList();
  ReportSheet& s = l->FBook->sheet();
  EXPECT_EQ(l->TxDate->date(), dec(11));  // no closed day: the day after today
  EXPECT_EQ(sheetRow(s, 1), (QStringList{"Code", "Agent Name", "Subscriber", "Copy Type", "Prev ", "Plus", "Minus", "Net",
                                         "Amendment code", "Amendment Sub Code", "Reason"}));
  EXPECT_TRUE(s.isColumnHidden(9));
  // Export before any Show, and after a Show that lists nothing.
  QTest::keyClick(l, Qt::Key_F7);
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  l->TxDate->setDate(dec(13));
  QTest::keyClick(l, Qt::Key_F5);
  // The counter is the last filled row and the headings take row 1, so 1 means an empty list and
  // three amendments give 4.
  EXPECT_EQ(l->rowCounter(), 1);
  plat().clear();
  QTest::keyClick(l, Qt::Key_F7);
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  EXPECT_TRUE(plat().saveCalls.empty());

  l->TxDate->setDate(dec(11));
  QTest::keyClick(l, Qt::Key_F5);
  EXPECT_EQ(l->rowCounter(), 4);
  EXPECT_EQ(sheetRow(s, 2), (QStringList{"A1", "Ravi Stores, Kottayam", "Thomas", "SALE", "3", "0", "1", "2", "AM000003",
                                         "SUB01", ""}));
  // The text comparison above would also pass for a string "3"; this checks that the cell holds a
  // number.
  EXPECT_TRUE(s.isNumber(2, AmendmentListCol::Previous));
  EXPECT_TRUE(s.text(5, AmendmentListCol::AgentCode).isEmpty());
  // After Show the cursor rests on the first blank row, where a later saved amendment is written.
  EXPECT_EQ(s.activeRow(), 5);
  plat().clear();
  QTest::keyClick(l, Qt::Key_F7);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "AMD U01 - 11-Dec-2012");
  const QString file = QDir(exportFolder()).filePath("AMD U01 - 11-Dec-2012.xlsx");
  ASSERT_TRUE(QFileInfo::exists(file));
  const test::ReadSheet book = test::readBack(file);
  // File cells keep the sheet's positions: C2 is column 3 of the first listed row, and I4 is
  // column 9 of the third.
  EXPECT_EQ(book.values["C2"], "Thomas");
  EXPECT_EQ(book.values["I4"], "AM000005");  // the hidden code travels with the file
  EXPECT_EQ(book.values["K4"], "New Shop");

  // A closed day and a no-print day after it move the first open day on.
  ClosedDates(FinalizeType::Amend, WorkingYear::current()).close(ctx().userIdNumber(), dec(11));
  // Day 11 is closed and day 12 is a holiday, so the search has to pass over two days for
  // different reasons.
  db().exec("INSERT INTO holiday_master (unit_code, holiday_date, product_code) VALUES ('U01', ?, 'ZAV')", {dec(12)});
  EXPECT_EQ(nextOpenAmendmentDate(WorkingYear::current(), "U01"), dec(13));
}

// The agent and scheme boxes of the amendment list and the promoter amendment list select their
// whole text at every click, also while they have the focus; the unit box only on entering it.
TEST_F(AmendmentListTest, AgentAndSchemeBoxesSelectTheirTextOnEveryClick) {
  frmAmentmendList* l = openList();
  frmPromoterAmendmentList p;
  p.show();
  struct Case {
    QWidget* window;
    QLineEdit* box;
    bool selects;
  } cases[] = {{l, l->TxAgentCode, true}, {l, l->TxScheme, true}, {l, l->TxUnitCode, false},
               {&p, p.TxAgentCode, true}, {&p, p.TxScheme, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->objectName().toStdString());
    QApplication::setActiveWindow(c.window);
    c.box->setText("A1234");
    c.box->setFocus();
    // Lets anything queued by the focus change run first, so a selection made on entering is
    // cleared by the deselect below and cannot be taken for the click's work.
    QApplication::processEvents();
    c.box->deselect();
    QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(4, c.box->height() / 2));
    EXPECT_EQ(c.box->selectedText(), c.selects ? "A1234" : "");
  }
}

TEST_F(AmendmentListTest, SavedAmendmentWrittenBelowTheListAndRowsOpenedOnTheOpenDay) {
  frmAmentmendList* l = openList();
  ReportSheet& s = l->FBook->sheet();
  QTest::keyClick(l, Qt::Key_F5);
  ASSERT_EQ(l->rowCounter(), 4);

  // New: the amendment window on the first open day with an entry begun.
  QTest::keyClick(l, Qt::Key_F2);
  auto* w = qobject_cast<frmAmendments*>(openWindowNamed("frmAmendments"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DtAmendments->date(), dec(11));
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  // The line and reason chosen through the lookups.
  auto pick = [](QLineEdit* box, const QString& search) {
    box->setFocus();
    // The handler must be in place before F1 is sent, since the modal lookup holds up the key
    // press until it is closed.
    onNextModal([search](QWidget* lv) {
      auto* t = lv->findChild<QLineEdit*>("txtSearch");
      QTest::keyClicks(t, search);
      QTest::keyClick(t, Qt::Key_Return);
    });
    QTest::keyClick(box, Qt::Key_F1);
  };
  pick(w->TxCopyType, "BILLED");
  w->TxAgentCode->setText("A1");
  pick(w->TxAgentCode, "");
  pick(w->TxReason, "New");
  w->TxPlus->setFocus();
  QTest::keyClicks(w->TxPlus, "2");
  // Drops earlier messages, so that the check after F5 sees only what the save itself reported.
  plat().clear();
  QTest::keyClick(w, Qt::Key_F5);
  ASSERT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(sheetRow(s, 5).mid(0, 9),
            (QStringList{"A1", "Ravi Stores, Kottayam", "DEFAULT", "BILLED FREE", "0", "2", "0", "2", "AM000001"}));
  EXPECT_EQ(s.activeRow(), 6);
  // The saved row fills row 5 and moves the cursor to 6, but the counter still tells only what the
  // last Show listed.
  EXPECT_EQ(l->rowCounter(), 4);

  // A double click opens a listed row only while the list shows the first open day.
  l->TxDate->setDate(dec(12));
  // No Show follows the date change, so row 2 still holds AM000003; the date box alone stops it
  // from opening.
  emit l->FBook->cellDoubleClicked(2, 1);
  EXPECT_EQ(w->LbAmendmentCode->text(), "AM000001");
  l->TxDate->setDate(dec(11));
  emit l->FBook->cellDoubleClicked(8, 1);  // an empty row
  EXPECT_EQ(w->LbAmendmentCode->text(), "AM000001");
  emit l->FBook->cellDoubleClicked(2, 1);
  EXPECT_EQ(w->LbAmendmentCode->text(), "AM000003");
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  // Previous 3 plus 0 minus 1 gives 2, the net figure the list shows for this row.
  EXPECT_EQ(w->LbCurrent->text(), "2");
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
}

}  // namespace

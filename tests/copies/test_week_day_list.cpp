// The week-day amendment list: every stored row of a unit, or the agents of one promoter or
// sub-edition, in the list sheet; its export name.
#include <gtest/gtest.h>

#include <QGroupBox>

#include "StagedFixture.h"
#include "common/core/Names.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/frmAutoAmentmendList.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

// Stages three standing rows whose agents differ in promoter and edition, so each category filter
// in the tests picks a different subset.
class WeekDayListTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    // A1 gets only the promoter and A2 only the edition, so "Promoter P1" finds the two A1 rows
    // and "Edition E1" the single A2 row.
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = 'P1' WHERE agent_code = 'A1'");
    db().exec("UPDATE circ_agdetails SET agent_edition_code = 'E1' WHERE agent_code = 'A2'");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV')");
    // The seven day values run from Sunday to Saturday: the first line holds 2 for Sunday and -2
    // for Saturday, which the sheet shows in columns 5 and 11.
    QVector<WeekDayLine> lines(3);
    lines[0] = {"A1", "S1", "DEFA1", {}, {2, 0, 0, 0, 0, 0, -2}, dec(1), 1};
    lines[1] = {"A1", "S1", "SUB01", {}, {0, 3, 0, 0, 0, 0, 0}, dec(2), 2};
    lines[2] = {"A2", "S2", "SUB09", {}, {0, 0, 1, 0, 0, 0, 0}, dec(3), 3};
    WeekDayStore(workingCopiesScope())
        .save(db(), lines, QVector<LineMark>(3, LineMark::New), WeekDayStore(workingCopiesScope()).load(db()));
  }
  static QStringList sheetRow(const ReportSheet& s, int r) {
    QStringList out;
    for (int c = 1; c <= 15; ++c) out << s.text(r, c);
    return out;
  }
};

}  // namespace

TEST_F(WeekDayListTest, ListsTheUnitsRowsNarrowedByCategory) {
  frmAutoAmentmendList l;
  const ReportSheet& s = l.FBook->sheet();
  // Nothing has been searched yet, so the export has no rows and answers with a message.
  l.CmExport->click();
  EXPECT_EQ(plat().lastText(), kNoDetailsText);
  // The list's buttons: "Show - F5" is its CmView; it has no New, View or Delete button.
  l.show();
  QStringList buttons;
  for (const QPushButton* b : l.findChildren<QPushButton*>())
    if (!b->isHidden()) buttons << b->objectName() + " " + b->text();
  // Sorting makes the comparison independent of the order in which findChildren returns the
  // buttons.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"CmClose Close - F9", "CmExcel Export - F7", "CmSearch &Search", "CmView Show - F5"}));
  // The unit, category and code boxes stand in the frame "Search".
  auto* search = qobject_cast<QGroupBox*>(l.TxUnitCode->parentWidget());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->title(), "Search");
  for (QWidget* b : std::initializer_list<QWidget*>{l.TxUnitName, l.CbCategory, l.TxCategoryCode, l.TxCategoryName})
    EXPECT_EQ(b->parentWidget(), search) << b->objectName().toStdString();

  struct Case {
    QString category, code;
    QStringList agentsAndLines;
  } cases[] = {
      {"", "", {"A1 DEFA1", "A1 SUB01", "A2 SUB09"}},
      {"Promoter", "P1", {"A1 DEFA1", "A1 SUB01"}},
      {"Edition", "E1", {"A2 SUB09"}},
      {"Promoter", "P9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.category + " " + c.code).toStdString());
    // findText gives -1 for a text the box lacks, and index -1 leaves no category chosen.
    l.CbCategory->setCurrentIndex(l.CbCategory->findText(c.category));
    l.TxCategoryCode->setText(c.code);
    l.CmSearch->click();
    // The counter is the last written row and the lines start at row 2, so three lines give 4 and
    // an empty list gives 1.
    EXPECT_EQ(l.rowCounter(), c.agentsAndLines.size() + 1);
    QStringList got;
    // The sheet shows the subscriber's name, not the sub code, so the name is turned back into a
    // code. Any other text counts as SUB09; that row's own text is compared further down.
    for (int r = 2; r <= l.rowCounter(); ++r) got << s.text(r, 2) + " " + (s.text(r, 4) == "DEFAULT" ? "DEFA1" : s.text(r, 4) == "Thomas,Market Road,," ? "SUB01" : "SUB09");
    EXPECT_EQ(got, c.agentsAndLines);
    // A short list leaves the sheet 25 rows long, the current cell on its last row.
    EXPECT_EQ(s.rowCount(), 25);
    EXPECT_EQ(s.activeRow(), 25);
    EXPECT_EQ(s.activeColumn(), 15);
  }

  // A long list runs one empty row past its end.
  {
    QVector<WeekDayLine> more;
    // SX01 to SX27 join the three staged rows, making 30 lines in rows 2 to 31.
    for (int i = 1; i <= 27; ++i)
      more.append({"A2", "S2", QString("SX%1").arg(i, 2, 10, QChar('0')), {}, {1, 0, 0, 0, 0, 0, 0}, dec(4), 3 + i});
    WeekDayStore(workingCopiesScope())
        .save(db(), more, QVector<LineMark>(more.size(), LineMark::New),
              WeekDayStore(workingCopiesScope()).load(db()));
  }
  // The last case left "Promoter P9" in the boxes, which would list nothing.
  l.CbCategory->setCurrentIndex(-1);
  l.TxCategoryCode->clear();
  l.CmSearch->click();
  EXPECT_EQ(l.rowCounter(), 31);
  EXPECT_EQ(s.text(31, 1), "30");
  EXPECT_EQ(s.rowCount(), 32);
  EXPECT_EQ(s.activeRow(), 32);
  // Back to the three staged rows for the checks below; the sheet itself changes only with the
  // next search.
  db().exec("DELETE FROM auto_amendment WHERE amendment_sub_code LIKE 'SX%'");

  l.CbCategory->setCurrentIndex(-1);
  l.TxCategoryCode->clear();
  l.CmSearch->click();
  // Days with a zero change are blank, and the last column is the date the line runs from.
  EXPECT_EQ(sheetRow(s, 2), (QStringList{"1", "A1", "Ravi Stores, Kottayam", "DEFAULT", "2", "", "", "", "", "", "-2",
                                         "Joseph", UserNameById("1", ctx().MasterDb), "10-Dec-2012", "01-Dec-2012"}));
  // A2 has no promoter, so column 12 is empty; its Tuesday 1 stands in column 7.
  EXPECT_EQ(sheetRow(s, 4).mid(0, 12), (QStringList{"3", "A2", "Mini Agency, Pala", "Varghese,Hill Road,,", "", "",
                                                    "1", "", "", "", "", ""}));
  // A positive change is held as a number, a negative one as text.
  EXPECT_TRUE(s.isNumber(2, 5));
  EXPECT_FALSE(s.isNumber(2, 11));

  // A unit without rows must bring the counter back to 1, not keep the previous list.
  l.TxUnitCode->setText("DOZ");
  l.CmSearch->click();
  EXPECT_EQ(l.rowCounter(), 1);
  l.TxUnitCode->setText("U01");
  l.CmSearch->click();
  plat().clear();
  l.CmExport->click();
  // Stops here if no save was asked for, since the next line reads the first call.
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Auto Amendments U01");
}

// The unit is checked before the category: with both missing, F1 asks for the unit first.
TEST_F(WeekDayListTest, CodeLookupNeedsUnitAndCategory) {
  frmAutoAmentmendList l;
  l.TxUnitCode->clear();
  QTest::keyClick(l.TxCategoryCode, Qt::Key_F1);
  EXPECT_EQ(plat().lastText(), "Please Select The Unit Code.   ");
  l.TxUnitCode->setText("U01");
  QTest::keyClick(l.TxCategoryCode, Qt::Key_F1);
  EXPECT_EQ(plat().lastText(), "Please Select the category.   ");
}

TEST_F(WeekDayListTest, TheEmptyRowsBelowTheListAlignTheDayColumnsAsTheListDoes) {
  frmAutoAmentmendList l;
  l.show();
  // Reads the alignment the view would paint: the sheet is synced to the model first, then its row
  // and column are translated to the model's own.
  const auto alignmentShown = [&](int row, int column) {
    l.FBook->sync();
    const ReportSheetModel* m = l.FBook->paneModel(ReportSheetView::Main);
    return m->data(m->index(m->modelRow(row), m->modelColumn(column)), Qt::TextAlignmentRole).value<Qt::Alignment>();
  };
  const Qt::Alignment dayColumn = Qt::AlignRight | Qt::AlignVCenter;
  struct Case {
    const char* name;
    QString unit;
    int lastWritten;
  } cases[] = {{"three rows listed", "U01", 4}, {"nothing listed", "DOZ", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    l.TxUnitCode->setText(c.unit);
    l.CmSearch->click();
    ASSERT_EQ(l.rowCounter(), c.lastWritten);
    ASSERT_EQ(l.FBook->sheet().rowCount(), 25);
    // A listed row, the first empty row and the sheet's last row: Sun to Sat right and centred
    // (numbers and texts alike), the subscriber and the promoter not.
    for (int row : {2, c.lastWritten + 1, 25}) {
      // With three lines the rows tried are 2, 5 and 25; with none, row 2 is itself the first
      // empty row and is tried twice.
      SCOPED_TRACE(row);
      for (int col = 5; col <= 11; ++col) EXPECT_EQ(alignmentShown(row, col), dayColumn) << col;
      // Columns 4 and 12 border the day columns on either side; only the right-aligned flag is
      // ruled out for them.
      for (int col : {4, 12}) EXPECT_FALSE(alignmentShown(row, col) & Qt::AlignRight) << col;
    }
  }
}

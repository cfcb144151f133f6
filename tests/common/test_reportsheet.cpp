#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <QFile>
#include <cmath>
#include <malloc.h>
#include <QTemporaryDir>

#include "common/core/ListBlock.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/WorkbookWriter.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "support/DbTest.h"
#include "DespatchSheet.h"
#include "support/WorkbookReadBack.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;

// ---- cells

TEST(ReportSheetCells, TextNumbersAndSizeFollowTheWrites) {
  ReportSheet s;
  EXPECT_EQ(s.rowCount(), 0);
  s.setColumnCount(9);
  s.setText(5, 2, "Agent, Place");
  s.setNumber(7, 3, 12);
  EXPECT_EQ(s.rowCount(), 7);
  EXPECT_EQ(s.columnCount(), 9);
  s.setNumber(3, 12, 1.5);  // a write outside widens the sheet
  EXPECT_EQ(s.columnCount(), 12);
  EXPECT_EQ(s.text(5, 2), "Agent, Place");
  EXPECT_EQ(s.kind(7, 3), ReportSheet::CellKind::Number);
  EXPECT_EQ(s.text(7, 3), "12");
  EXPECT_EQ(s.number(7, 3), 12);
  s.setNumber(7, 3, s.number(7, 3) + 5);  // the despatch build adds to the cell's number
  EXPECT_EQ(s.number(7, 3), 17);
  s.setText(8, 3, "125");  // totals written as text still read as numbers
  EXPECT_EQ(s.number(8, 3), 125);
  EXPECT_EQ(s.number(5, 2), 0);
  EXPECT_TRUE(s.isEmpty(100, 100));
  EXPECT_EQ(s.text(0, 1), "");
  s.setText(5, 2, "");  // an empty text empties the cell
  EXPECT_TRUE(s.isEmpty(5, 2));
  EXPECT_EQ(s.lastUsedRow(), 8);
  s.setText(0, 0, "ignored");
  EXPECT_EQ(s.lastUsedRow(), 8);
}

TEST(ReportSheetCells, TypedEntriesBecomeNumbersOrTexts) {
  struct Case {
    QString typed;
    bool number;
    double value;
    QString shown;
  } cases[] = {
      {"1,250.50", true, 1250.5, "1250.5"}, {"-3", true, -3, "-3"},       {"12%", true, 0.12, "0.12"},
      {" 42 ", true, 42, "42"},             {".5", true, 0.5, "0.5"},     {"1e3", true, 1000, "1000"},
      {"'123", false, 0, "123"},            {"1,25", false, 0, "1,25"},   {"12-Dec-12 sale", false, 0, "12-Dec-12 sale"},
      {"-", false, 0, "-"},                 {".", false, 0, "."},         {"abc", false, 0, "abc"},
  };
  ReportSheet s;
  for (const Case& c : cases) {
    s.setEntry(1, 1, c.typed);
    EXPECT_EQ(s.isNumber(1, 1), c.number) << c.typed.toStdString();
    if (c.number) {
      EXPECT_DOUBLE_EQ(s.number(1, 1), c.value) << c.typed.toStdString();
    }
    EXPECT_EQ(s.text(1, 1), c.shown) << c.typed.toStdString();
  }
}

TEST(ReportSheetCells, NumbersShowUnderTheirFormat) {
  struct Case {
    double v;
    QString format, shown;
  } cases[] = {
      {12.5, "", "12.5"},
      {125, "General", "125"},
      {0.1 + 0.2, "", "0.3"},
      {1e20, "", "1E+20"},
      {-0.25, "", "-0.25"},
      {12.5, "0.00", "12.50"},
      {2.675, "0.00", "2.68"},  // halves away from zero, as shown by spreadsheets
      {-2.675, "0.00", "-2.68"},
      {999.995, "0.00", "1000.00"},
      {-0.004, "0.00", "0.00"},
      {1.23456, "0.000", "1.235"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234, "#,##0", "1,234"},
      {999, "#,##0", "999"},
      {0.5, "#.00", ".50"},
      {0.5, "0%", "50%"},
      {-5, "0.00;(0.00)", "(5.00)"},
      {0, "0.00;-0.00;\"nil\"", "nil"},
      {7, "\"Rs \"0.00", "Rs 7.00"},
      {45000, "dd-mmm-yyyy", "45000"},  // date forms show as General
  };
  for (const Case& c : cases) EXPECT_EQ(formatSheetNumber(c.v, c.format), c.shown) << c.format.toStdString();

  ReportSheet s;
  s.setNumber(5, 4, 1234.5);
  s.setNumberFormat({5, 4, 6, 4}, "#,##0.00");
  EXPECT_EQ(s.text(5, 4), "1,234.50");
  EXPECT_EQ(s.number(5, 4), 1234.5);  // the value keeps its full precision
}

TEST(ReportSheetCells, FixedDecimalsRoundHalvesAwayFromZero) {
  EXPECT_EQ(fixedDecimals(12.5, 2), "12.50");
  EXPECT_EQ(fixedDecimals(1.005, 2), "1.01");
  EXPECT_EQ(fixedDecimals(-1.005, 2), "-1.01");
  EXPECT_EQ(fixedDecimals(-0.001, 2), "0.00");
  EXPECT_EQ(fixedDecimals(2.5, 0), "3");
}

// ---- formats

TEST(ReportSheetFormats, RangeFormatsChangeOnlyWhatTheyName) {
  ReportSheet s;
  SheetFont bold;
  bold.name = "ARIAL";
  bold.size = 8;
  bold.bold = true;
  s.setFont({4, 1, 4, 3}, bold);
  s.setFill({4, 1, 4, 3}, SheetColor::LightGrey);
  s.setAlignment({4, 2, 6, 3}, HAlign::Right, VAlign::Centre);
  s.setFontColour({4, 3, 4, 3}, SheetColor::Maroon);

  EXPECT_EQ(s.style(4, 1).font, bold);
  EXPECT_TRUE(s.style(4, 1).filled);
  EXPECT_EQ(s.style(4, 1).fill, SheetColor::LightGrey);
  EXPECT_EQ(s.style(4, 1).hAlign, HAlign::General);
  EXPECT_EQ(s.style(4, 2).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(6, 3).vAlign, VAlign::Centre);
  EXPECT_FALSE(s.style(6, 3).filled);
  EXPECT_EQ(s.style(4, 3).font.colour, SheetColor::Maroon);
  EXPECT_TRUE(s.style(4, 3).font.bold);
  // Equal formats share one record.
  EXPECT_EQ(s.styleId(4, 1), s.styleId(4, 1));
  EXPECT_NE(s.styleId(4, 1), s.styleId(4, 2));
  EXPECT_EQ(s.styleId(5, 2), s.styleId(6, 3));
  EXPECT_EQ(s.styleId(9, 9), 0u);
  // Formatting empty cells makes them part of the sheet, holding no value.
  EXPECT_EQ(s.rowCount(), 6);
  EXPECT_EQ(s.lastUsedRow(), 0);
}

TEST(ReportSheetFormats, ARangeOfManyLooksChangesEachLookByItself) {
  // Twelve colours across a row, repeated down three rows: one range format meets twelve looks.
  ReportSheet s;
  for (int c = 1; c <= 12; ++c) s.setFontColour({1, c, 3, c}, Rgb(0x100000 * c + c));
  s.setBold({1, 1, 3, 12}, true);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 12; ++c) {
      EXPECT_EQ(s.style(r, c).font.colour, Rgb(0x100000 * c + c)) << r << "," << c;
      EXPECT_TRUE(s.style(r, c).font.bold) << r << "," << c;
      EXPECT_EQ(s.styleId(r, c), s.styleId(1, c));
    }
  EXPECT_NE(s.styleId(2, 11), s.styleId(2, 12));
}

TEST(ReportSheetFormats, LooksStayTrueAfterTheSheetIsReplaced) {
  // The sheet takes another's cells and looks, whose records stand in other places: a look
  // asked afterwards is the one asked, not one the sheet knew before.
  ReportSheet other;
  other.setFill({1, 1, 1, 1}, SheetColor::LightGrey);
  other.setHAlign({1, 2, 1, 2}, HAlign::Centre);
  for (const bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken" : "copied");
    ReportSheet replaced;
    replaced.setBold({1, 1, 1, 1}, true);
    replaced.setFontColour({1, 2, 1, 2}, SheetColor::Red);
    ReportSheet source;
    source.copyFrom(other);
    if (take)
      replaced.takeFrom(source);
    else
      replaced.copyFrom(source);
    replaced.setBold({2, 1, 2, 1}, true);
    replaced.setFontColour({2, 2, 2, 2}, SheetColor::Red);
    EXPECT_TRUE(replaced.style(2, 1).font.bold);
    EXPECT_FALSE(replaced.style(2, 1).filled);
    EXPECT_EQ(replaced.style(2, 2).font.colour, SheetColor::Red);
    EXPECT_EQ(replaced.style(2, 2).hAlign, HAlign::General);
    EXPECT_TRUE(replaced.style(1, 1).filled);
    EXPECT_EQ(replaced.style(1, 2).hAlign, HAlign::Centre);
  }
}

TEST(ReportSheetFormats, OutlineDrawsOnlyTheRangesEdges) {
  ReportSheet s;
  s.setOutline({2, 2, 4, 4});
  EXPECT_EQ(s.style(2, 2).borders, EdgeTop | EdgeLeft);
  EXPECT_EQ(s.style(2, 3).borders, EdgeTop);
  EXPECT_EQ(s.style(3, 3).borders, 0);
  EXPECT_EQ(s.style(4, 4).borders, EdgeBottom | EdgeRight);
  EXPECT_EQ(s.style(3, 4).borders, EdgeRight);
  s.setCellBorders({3, 3, 3, 3});
  EXPECT_EQ(s.style(3, 3).borders, EdgeAll);
}

TEST(ReportSheetFormats, ClearRangeTakesContentsFormatsAndMerges) {
  ReportSheet s;
  for (int r = 1; r <= 10; ++r) s.setText(r, 1, QString::number(r));
  s.setBold({1, 1, 10, 2}, true);
  s.merge({6, 1, 6, 3});
  s.merge({1, 1, 1, 3});
  s.clearRange({5, 1, 10, 2});
  EXPECT_EQ(s.text(4, 1), "4");
  EXPECT_TRUE(s.style(4, 1).font.bold);
  EXPECT_TRUE(s.isEmpty(5, 1));
  EXPECT_FALSE(s.style(7, 1).font.bold);
  ASSERT_EQ(s.merges().size(), 1);
  EXPECT_EQ(s.merges()[0], (SheetRange{1, 1, 1, 3}));
  EXPECT_EQ(s.rowCount(), 10);  // clearing keeps the rows
  s.clearFromRow(1);
  EXPECT_EQ(s.lastUsedRow(), 0);
  EXPECT_TRUE(s.merges().isEmpty());
}

TEST(ReportSheetFormats, MergeReplacesOverlappingMerges) {
  ReportSheet s;
  s.merge({2, 1, 2, 3});
  s.merge({2, 3, 3, 5});  // meets the first
  s.merge({7, 7, 7, 7});  // one cell is no merge
  ASSERT_EQ(s.merges().size(), 1);
  EXPECT_EQ(s.merges()[0], (SheetRange{2, 3, 3, 5}));
  EXPECT_EQ(s.columnCount(), 5);
}

// ---- geometry and sheets

TEST(ReportSheetGeometry, WidthsHeightsAndSmallerSizes) {
  ReportSheet s;
  s.setColumnCount(9);
  s.setColumnWidths(1, {1800, 17350, 2000, 2000, 0, 1750, 0, 2850, 0});
  EXPECT_EQ(s.columnWidth(2), 17350);
  EXPECT_TRUE(s.isColumnHidden(5));
  EXPECT_FALSE(s.isColumnHidden(6));
  EXPECT_EQ(s.columnWidth(20), ReportSheet::kDefaultColumnWidth);
  s.setColumnWidth(3, -5);
  EXPECT_TRUE(s.isColumnHidden(3));
  s.setRowHeight(1, 500);
  EXPECT_EQ(s.rowHeight(1), 500);
  EXPECT_EQ(s.rowHeight(2), ReportSheet::kDefaultRowHeight);

  s.setText(20, 9, "x");
  s.setText(3, 8, "kept");
  s.merge({18, 1, 19, 2});
  s.setRowCount(10);
  EXPECT_EQ(s.rowCount(), 10);
  EXPECT_TRUE(s.isEmpty(20, 9));
  EXPECT_TRUE(s.merges().isEmpty());
  s.setColumnCount(7);
  EXPECT_TRUE(s.isEmpty(3, 8));
  s.setText(20, 9, "again");  // raising again does not bring old cells back
  EXPECT_TRUE(s.isEmpty(3, 8));
  EXPECT_EQ(s.columnWidth(8), ReportSheet::kDefaultColumnWidth);
  s.raiseRowCount(5);
  EXPECT_EQ(s.rowCount(), 20);
  s.raiseRowCount(25);
  EXPECT_EQ(s.rowCount(), 25);
}

TEST(ReportSheetGeometry, FitColumnWidthsFollowsTheWidestText) {
  ReportSheet s;
  s.setText(1, 1, "a very long title that is not measured");
  s.setText(2, 1, "1234567890");
  s.setText(3, 1, "12345");
  s.fitColumnWidths(1, 2, 2, 3);
  EXPECT_EQ(s.columnWidth(1), 11 * 256);
  EXPECT_EQ(s.columnWidth(2), ReportSheet::kDefaultColumnWidth);
}

namespace {

// Rows of a block that do not know their widest texts: the sheet asks them cell by cell.
class UnmeasuredRows : public SheetRows {
 public:
  UnmeasuredRows() {
    CellStyle big;
    big.font.size = 14;
    styles_ = {CellStyle{}, big};
  }
  int rowCount() const override { return 3; }
  int columnCount() const override { return 4; }
  Cell cell(int row, int column) const override {
    Cell c;
    if (column == 2) {
      c.kind = ReportSheet::CellKind::Text;
      c.text = QString(4 + row, 'w');
      c.style = row == 1 ? 1 : 0;
    } else if (column == 3) {
      c.kind = ReportSheet::CellKind::Number;
      c.number = 1234567.0 * (row + 1);
    }
    return c;
  }
  const std::vector<CellStyle>& styles() const override { return styles_; }

 private:
  std::vector<CellStyle> styles_;
};

// The widths a column fitting must give, measured plainly: every cell's shown text, its length
// times its font's size / 10, and the block's own widest where all of it is in range.
std::vector<int> plainFittedWidths(const ReportSheet& s, int c1, int c2, int r1, int r2) {
  std::vector<int> out;
  const SheetRows* block = s.rows();
  const int blockLast = block ? s.rowsFirst() + block->rowCount() - 1 : 0;
  const bool blockKnown = block && r1 <= s.rowsFirst() && r2 >= blockLast;
  for (int c = c1; c <= c2; ++c) {
    const double inBlock = blockKnown ? block->widestText(c) : -1;
    double widest = std::max(inBlock, 0.0);
    for (int r = std::max(r1, 1); r <= r2; ++r) {
      if (inBlock >= 0 && r >= s.rowsFirst() && r <= blockLast) continue;
      const int n = int(s.text(r, c).size());
      if (n) widest = std::max(widest, n * s.style(r, c).font.size / 10.0);
    }
    out.push_back(widest > 0 ? int(std::ceil((widest + 1) * 256)) : ReportSheet::kDefaultColumnWidth);
  }
  return out;
}

}  // namespace

// The widths come out as measuring every shown cell gives them, over any range of rows: texts
// and numbers under their formats and fonts (one value under two formats measured as each
// shows), formulas without a value, looks on empty cells, rows past the stored ones, and blocks
// of rows that know their widest texts or are asked cell by cell, wholly or partly in range.
TEST(ReportSheetGeometry, FittedWidthsAreThoseOfEveryShownCell) {
  const auto fill = [](ReportSheet& s) {
    s.setText(1, 1, "a title wider than every column");
    for (int c = 1; c <= 5; ++c) s.setText(2, c, QString(c, 'h'));
    s.setFont({2, 1, 2, 5}, arial8(true));
    s.setNumber(3, 2, 1234.5);
    s.setNumber(4, 2, 1234.5);
    s.setNumberFormat({4, 2, 4, 2}, "#,##0.00");  // the same value, two characters wider
    s.setNumber(5, 2, -7);
    s.setFormula(3, 3, "AVERAGE(X1:X2)", std::nan(""));  // shows nothing
    s.setFormula(4, 3, "SUM(B3:B4)", 2469);
    s.setNumber(5, 3, 123456789012.0);
    s.setNumberFormat({5, 3, 5, 3}, "0.00");
    s.setFont({3, 4, 6, 4}, sheetFont(20));  // looks on empty cells
    s.setText(6, 5, "twelve point");
    s.setFont({6, 5, 6, 5}, sheetFont(12));
    s.setNumber(6, 1, 42);
  };
  ReportSheet known, asked, after;
  for (ReportSheet* s : {&known, &asked, &after}) fill(*s);
  // A list block from row 7, a block that does not know its widths from row 7, and one past
  // the stored rows with empty rows between.
  auto block = std::make_shared<ListBlock>(4);
  CellStyle plain, amount;
  amount.numberFormat = "#,##0.00";
  amount.font.size = 8;
  const int kind = block->addRowKind({plain, plain, amount, plain});
  block->startRow(kind).text(2, u"listed name").number(3, 98765.25);
  block->startRow(kind).text(4, u"x").number(3, 5);
  block->finish();
  known.setRows(7, block);
  known.setText(9, 2, "after the block, longest");
  asked.setRows(7, std::make_shared<UnmeasuredRows>());
  asked.setText(10, 3, "after");
  after.setRows(14, std::make_shared<UnmeasuredRows>());

  for (ReportSheet* s : {&known, &asked, &after}) {
    const int rows = s->rowCount();
    for (int r1 = 0; r1 <= rows; ++r1)
      for (int r2 = r1; r2 <= rows + 1; ++r2)
        for (const auto& [c1, c2] : {std::pair{1, 5}, std::pair{2, 3}, std::pair{4, 6}}) {
          const std::vector<int> want = plainFittedWidths(*s, c1, c2, r1, r2);
          ReportSheet fitted;
          fitted.copyFrom(*s);
          fitted.fitColumnWidths(c1, c2, r1, r2);
          std::vector<int> got;
          for (int c = c1; c <= c2; ++c) got.push_back(fitted.columnWidth(c));
          EXPECT_EQ(got, want) << "rows " << r1 << " to " << r2 << ", columns " << c1 << " to " << c2 << " of a sheet of "
                               << rows << " rows";
        }
  }
}

TEST(ReportSheetBook, SheetsHoldTheirOwnCells) {
  ReportSheet s;
  s.setText(1, 1, "first");
  s.setFrozenRows(4);
  s.setSheetCount(2);
  EXPECT_EQ(s.sheetName(1), "Sheet2");
  s.setCurrentSheet(1);
  EXPECT_TRUE(s.isEmpty(1, 1));
  EXPECT_EQ(s.frozenRows(), 0);
  s.setText(1, 1, "second");
  s.setSheetName(1, "Print Order");
  s.setCurrentSheet(0);
  EXPECT_EQ(s.text(1, 1), "first");
  EXPECT_EQ(s.sheetData(1).cells[0][0].text, "second");
  EXPECT_EQ(s.sheetName(1), "Print Order");
  s.setCurrentSheet(5);  // no such sheet
  EXPECT_EQ(s.currentSheet(), 0);
  s.setCurrentSheet(1);
  s.setSheetCount(0);  // there is always one
  EXPECT_EQ(s.sheetCount(), 1);
  EXPECT_EQ(s.currentSheet(), 0);
}

TEST(ReportSheetBook, ChangesAreAnnouncedOnceAndGathered) {
  ReportSheet s;
  QSignalSpy spy(&s, &ReportSheet::changed);
  s.setText(3, 2, "a");
  s.setNumber(7, 5, 1);
  s.setBold({2, 4, 2, 4}, true);
  EXPECT_EQ(spy.count(), 1);
  ReportSheet::Changes ch = s.takeChanges();
  EXPECT_TRUE(ch.any);
  EXPECT_TRUE(ch.size);
  EXPECT_FALSE(ch.geometry);
  EXPECT_EQ(ch.row1, 2);
  EXPECT_EQ(ch.col1, 2);
  EXPECT_EQ(ch.row2, 7);
  EXPECT_EQ(ch.col2, 5);
  s.setColumnWidth(2, 0);
  EXPECT_EQ(spy.count(), 2);
  ch = s.takeChanges();
  EXPECT_TRUE(ch.geometry);
  EXPECT_FALSE(ch.size);
  EXPECT_FALSE(s.takeChanges().any);
}

TEST(ReportSheetBook, TenThousandRowsOfFortyColumns) {
  ReportSheet s;
  ReportLayout layout(ReportLayout::Form::Standard,
                      QList<ReportColumn>(40, ReportColumn{"c", 1500, true}));
  layout.apply(s, {"t1", "t2", "t3"});
  for (int r = 5; r < 10005; ++r) {
    for (int c = 1; c < 40; ++c) s.setNumber(r, c, r * 100 + c);
    layout.finishRow(s, r, r % 50 ? RowKind::Detail : RowKind::SubTotal);
  }
  EXPECT_EQ(s.rowCount(), 10004);
  EXPECT_EQ(s.number(10004, 39), 1000439);
  EXPECT_EQ(s.text(10000, 40), "subtot");
  EXPECT_TRUE(s.style(10000, 1).font.bold);
  EXPECT_FALSE(s.style(10001, 1).font.bold);
  EXPECT_EQ(s.style(6000, 3).hAlign, HAlign::Right);
  // A second layout leaves nothing of the body.
  layout.apply(s, {"t1", "t2", "t3"});
  EXPECT_EQ(s.lastUsedRow(), 4);
}

// ---- the shared report layout

TEST(ReportSheetLayout, StandardLayoutAsTheReportsShareIt) {
  ReportSheet s;
  const ReportLayout& layout = test::despatchLayout();
  EXPECT_EQ(layout.markerColumn(), 9);
  // An earlier, longer Show.
  for (int r = 5; r <= 60; ++r) {
    s.setText(r, 1, "old");
    s.setBold({r, 1, r, 12}, true);
  }
  s.setText(30, 12, "beyond the columns");
  s.setRowHeight(20, 600);
  s.setRowKind(21, RowKind::SubTotal);
  s.setRowCount(60);
  layout.apply(s, {"ZQ - Daily", "Unit One", "Despatch List on 10-Dec-2012"});

  EXPECT_EQ(s.columnCount(), 9);
  EXPECT_EQ(s.rowHeight(1), 500);
  EXPECT_FALSE(s.showRowHeadings());
  EXPECT_FALSE(s.showColumnHeadings());
  EXPECT_FALSE(s.showGridLines());
  EXPECT_EQ(s.frozenRows(), 4);
  EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(s.style(1, 1).font, ReportFonts::title(1));
  EXPECT_EQ(s.style(1, 1).font.name, "Book Antiqua");
  EXPECT_EQ(s.style(1, 1).font.size, 14);
  EXPECT_EQ(s.style(2, 1).font.size, 10);
  EXPECT_EQ(s.style(3, 1).font.size, 8);
  EXPECT_EQ(s.style(3, 1).font.colour, SheetColor::Navy);
  EXPECT_EQ(s.text(4, 2), "Agent Name");
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(s.style(4, c).borders, EdgeAll);
    EXPECT_EQ(s.style(4, c).fill, SheetColor::LightGrey);
    EXPECT_EQ(s.style(4, c).font.name, "ARIAL");
    EXPECT_TRUE(s.style(4, c).font.bold);
  }
  EXPECT_TRUE(s.isColumnHidden(5));
  EXPECT_TRUE(s.isColumnHidden(9));
  EXPECT_EQ(s.columnWidth(2), 17350);
  // Nothing of the earlier Show remains, down to its last row: not a cell, a row's height or its
  // kind; the sheet keeps the rows it had.
  EXPECT_EQ(s.lastUsedRow(), 4);
  EXPECT_EQ(s.rowCount(), 60);
  EXPECT_EQ(s.rowHeight(20), ReportSheet::kDefaultRowHeight);
  EXPECT_EQ(s.rowKind(21), std::nullopt);
  EXPECT_FALSE(s.style(60, 1).font.bold);
  EXPECT_EQ(s.style(4, 3).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(60, 8).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(60, 8).vAlign, VAlign::Centre);
  EXPECT_EQ(s.style(60, 2).hAlign, HAlign::General);

  layout.setTitle(s, "Despatch List [ North ]on 11-Dec-2012");
  EXPECT_EQ(s.text(3, 1), "Despatch List [ North ]on 11-Dec-2012");
}

// Two header rows, the second under the first; the figures' columns right-aligned from the upper header row down; the title rows keep their other
// cells and the grid stays.
TEST(ReportSheetLayout, TwoRowHeadsFromTheDeclaredColumns) {
  ReportSheet s;
  for (int r = 6; r <= 30; ++r) s.setText(r, 1, "old");
  s.setText(2, 4, "kept");
  const ReportLayout layout(ReportLayout::Form::TwoRowHeads,
                            {{"Code", 1750}, {"Opening", 2500, true, "Balance"}, {"Bill", 2500, true, ""},
                             {{}, 0, true}},
                            ReportLayout::kNoMarkerColumn);
  EXPECT_EQ(layout.captionRow(), 4);
  EXPECT_EQ(layout.headerRow(), 5);
  EXPECT_EQ(layout.firstBodyRow(), 6);
  layout.apply(s, {"ZQ - Daily", "Unit One", "Agewise"});
  EXPECT_EQ(s.frozenRows(), 5);
  EXPECT_EQ(s.rowHeight(1), 500);
  EXPECT_TRUE(s.showGridLines());
  EXPECT_EQ(s.text(2, 4), "kept");
  EXPECT_EQ(s.style(3, 1).font, ReportFonts::title(3));
  EXPECT_EQ(s.lastUsedRow(), 5);
  EXPECT_EQ(s.rowCount(), 30);
  struct Cell {
    int row, column;
    QString text;
    HAlign align;
  } cells[] = {{4, 1, "Code", HAlign::General}, {5, 1, "", HAlign::General},    {4, 2, "Opening", HAlign::Right},
               {5, 2, "Balance", HAlign::Right}, {5, 3, "", HAlign::Right},     {4, 4, "", HAlign::Right},
               {30, 3, "", HAlign::Right},       {30, 1, "", HAlign::General}};
  for (const Cell& c : cells) {
    EXPECT_EQ(s.text(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(s.style(c.row, c.column).hAlign, c.align) << c.row << "," << c.column;
  }
  for (int r : {4, 5})
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.style(r, c).fill, SheetColor::LightGrey) << r << "," << c;

  // A body without kinds styled from the same columns: texts left, figures right in their formats.
  const ReportLayout formats(ReportLayout::Form::TwoRowHeads,
                             {{"Code", 1750}, {"Opening", 2500, true, {}, "#,##"}, {"Copy", 2000, true, {}, "0"}});
  s.setNumber(6, 2, 1234.56);
  s.setNumber(6, 3, 12);
  formats.styleRows(s, 6, 6, arial8(true));
  EXPECT_EQ(s.text(6, 2), "1,235");
  EXPECT_EQ(s.style(6, 1).hAlign, HAlign::Left);
  EXPECT_EQ(s.style(6, 3).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(6, 3).numberFormat, "0");
  EXPECT_TRUE(s.style(6, 1).font.bold);
}

TEST(ReportSheetLayout, RowKindsCarryTheirMarkersAndFonts) {
  ReportSheet s;
  ReportLayout layout(ReportLayout::Form::Compact,
                      {{"Edition", 12500}, {"Sales", 3500, true}, {"Scheme", 2000, true}, {"", 0}});
  layout.apply(s, {"Print Order"});
  EXPECT_EQ(layout.headerRow(), 2);
  EXPECT_EQ(layout.firstBodyRow(), 3);
  EXPECT_EQ(s.frozenRows(), 2);
  EXPECT_EQ(s.style(1, 1).font, ReportFonts::compactTitle());
  EXPECT_EQ(s.text(2, 1), "Edition");
  EXPECT_EQ(s.rowHeight(1), ReportSheet::kDefaultRowHeight);

  struct Case {
    RowKind kind;
    QString marker;
    bool bold;
    Rgb colour;
  } cases[] = {
      {RowKind::Detail, "x", false, SheetColor::Black},
      {RowKind::Blank, "x", false, SheetColor::Black},
      {RowKind::GroupHeading, "edname", true, SheetColor::Teal},
      {RowKind::SubTotal, "subtot", true, SheetColor::Navy},
      {RowKind::GrandTotal, "gtot", true, SheetColor::Maroon},
  };
  int r = 3;
  for (const Case& c : cases) {
    layout.finishRow(s, r, c.kind);
    EXPECT_EQ(s.text(r, 4), c.marker);
    for (int col = 1; col <= 4; ++col) {
      EXPECT_EQ(s.style(r, col).font.bold, c.bold);
      EXPECT_EQ(s.style(r, col).font.colour, c.colour);
      EXPECT_EQ(s.style(r, col).font.size, 8);
    }
    EXPECT_EQ(s.style(r, 2).hAlign, HAlign::Right);
    EXPECT_EQ(s.style(r, 1).hAlign, HAlign::General);
    ++r;
  }
  layout.finishRow(s, r, RowKind::Detail, "subtot");  // the print order's group rows
  EXPECT_EQ(s.text(r, 4), "subtot");
  EXPECT_FALSE(s.style(r, 1).font.bold);
}

// The kind a layout gives a row stays beside the row, also on a sheet without markers, until the
// whole row is cleared or the sheet gets shorter; a partial clear or a cell write keeps it.
TEST(ReportSheetLayout, RowKindsStayBesideTheirRows) {
  ReportSheet s;
  const ReportLayout marked(ReportLayout::Form::Compact, {{"Edition", 12500}, {"Sales", 3500, true}, {"", 0}});
  const ReportLayout unmarked(ReportLayout::Form::Compact, {{"Edition", 12500}, {"Sales", 3500, true}},
                              ReportLayout::kNoMarkerColumn);
  marked.apply(s, {"Print Order"});
  marked.finishRow(s, 3, RowKind::GroupHeading);
  marked.finishRows(s, 4, 6, RowKind::Detail, "det");
  unmarked.finishRow(s, 7, RowKind::SubTotal);
  s.setText(8, 1, "Formula");  // a footnote no layout finished
  const std::vector<std::optional<RowKind>> written{std::nullopt,         std::nullopt,     RowKind::GroupHeading,
                                                    RowKind::Detail,      RowKind::Detail,  RowKind::Detail,
                                                    RowKind::SubTotal,    std::nullopt,     std::nullopt};
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(s.rowKind(r), written[size_t(r - 1)]) << r;
  EXPECT_EQ(s.text(7, 3), "");  // no marker where the layout keeps none
  // The body ends at its last finished row, not at a footnote below it.
  EXPECT_EQ(s.lastKindRow(), 7);
  EXPECT_EQ(marked.lastRow(s), 7);

  s.setText(4, 1, "A1");
  s.clearRange({5, 1, 5, 1});           // part of the row
  s.clearRange({6, 1, 6, s.columnCount()});  // the whole row
  EXPECT_EQ(s.rowKind(4), RowKind::Detail);
  EXPECT_EQ(s.rowKind(5), RowKind::Detail);
  EXPECT_EQ(s.rowKind(6), std::nullopt);
  s.setRowCount(6);
  s.setRowCount(8);
  EXPECT_EQ(s.rowKind(7), std::nullopt);
  EXPECT_EQ(s.lastKindRow(), 5);
  s.clearFromRow(3);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(s.rowKind(r), std::nullopt) << r;
  // A body of no rows ends at the captions.
  EXPECT_EQ(s.lastKindRow(), 0);
  EXPECT_EQ(marked.lastRow(s), marked.headerRow());
  marked.finishRow(s, 3, RowKind::GrandTotal);
  s.clearAll();
  EXPECT_EQ(s.rowKind(3), std::nullopt);
}

TEST(ReportSheetLayout, NamedColumnsStandInTheirOwnPlaces) {
  enum : int { Code = 1, Name, Copies };
  const QList<ReportColumn> c = namedColumns({{Code, {"Code", 1750}}, {Name, {"Name", 8000}}, {Copies, {"Copies", 2000, true}}});
  ASSERT_EQ(c.size(), 3);
  EXPECT_EQ(c[Name - 1].caption, "Name");
  EXPECT_TRUE(c[Copies - 1].number);
  // A column left out, or two changed over, stops the layout before any sheet is written.
  EXPECT_DEATH(namedColumns({{Code, {"Code", 1750}}, {Copies, {"Copies", 2000, true}}}), "report column 3 declared in place 2");
  EXPECT_DEATH(namedColumns({{Name, {"Name", 8000}}, {Code, {"Code", 1750}}}), "report column 2 declared in place 1");
}

class ReportSheetTitles : public test::DbTest {};

TEST_F(ReportSheetTitles, StandardTitlesNameTheProductAndUnit) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  ctx().CurrentUnitName = "Unit One";
  EXPECT_EQ(workingTitles("Despatch List on 10-Dec-2012"),
            QStringList({"ZQ - Daily", "Unit One", "Despatch List on 10-Dec-2012"}));
}

// ---- the model and the view

TEST(ReportSheetModelTest, ModelFollowsTheSheetConsistently) {
  ReportSheet s;
  ReportSheetModel m(&s);
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ReportLayout layout(ReportLayout::Form::Standard, {{"Code", 1800}, {"Sale", 2000, true}, {"", 0}});
  layout.apply(s, {"ZQ - Daily", "Unit", "Title"});
  m.apply(s.takeChanges());
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(m.columnCount(), 2) << "the marker column, the last, is not shown";
  for (int r = 5; r <= 40; ++r) {
    s.setText(r, 1, "A" + QString::number(r));
    s.setNumber(r, 2, r);
    layout.finishRow(s, r, r == 40 ? RowKind::GrandTotal : RowKind::Detail);
  }
  QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
  m.apply(s.takeChanges());
  EXPECT_EQ(m.rowCount(), 40);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(m.data(m.index(39, 1)).toString(), "40");
  EXPECT_EQ(m.data(m.index(39, 0), Qt::FontRole).value<QFont>().bold(), true);
  EXPECT_EQ(m.data(m.index(39, 0), Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
  EXPECT_EQ(m.data(m.index(3, 0), Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
  EXPECT_FALSE(m.data(m.index(5, 0), Qt::BackgroundRole).isValid());
  EXPECT_TRUE(m.data(m.index(10, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_TRUE(m.data(m.index(10, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
  EXPECT_EQ(m.headerData(27, Qt::Horizontal).toString(), "AB");
  EXPECT_EQ(ReportSheetModel::columnLetters(703), "AAA");

  s.setRowCount(10);
  s.setColumnCount(5);
  m.apply(s.takeChanges());
  EXPECT_EQ(m.rowCount(), 10);
  EXPECT_EQ(m.columnCount(), 5);
  s.setSheetCount(2);
  s.setCurrentSheet(1);
  m.apply(s.takeChanges());
  EXPECT_EQ(m.rowCount(), 0);

  // Editing a cell types into the sheet when the sheet is open to edits.
  s.setCurrentSheet(0);
  m.apply(s.takeChanges());
  EXPECT_FALSE(m.setData(m.index(6, 1), "99"));
  m.setEditable(true);
  EXPECT_TRUE(m.flags(m.index(6, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(6, 1), "1,099"));
  EXPECT_EQ(s.number(7, 2), 1099);
}

TEST(ReportSheetViewTest, ViewShowsTheSheetWithFrozenRowsAndHiddenColumns) {
  ReportSheetView view;
  view.setObjectName("FBook");
  view.resize(800, 400);
  ReportSheet& s = view.sheet();
  ReportLayout layout(ReportLayout::Form::Standard,
                      {{"Code", 1800}, {"Agent Name", 17350}, {"Sale", 2000, true}, {"Hidden", 0, true}, {"", 0}});
  layout.apply(s, {"ZQ - Daily", "Unit", "Despatch List on 10-Dec-2012"});
  for (int r = 5; r <= 200; ++r) {
    s.setText(r, 1, QString("A%1").arg(r));
    s.setNumber(r, 4, r);
    layout.finishRow(s, r, RowKind::Detail);
  }
  s.merge({2, 1, 2, 3});
  view.show();
  view.sync();

  QTableView* top = view.pane(ReportSheetView::Top);
  QTableView* body = view.pane(ReportSheetView::Main);
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(view.pane(ReportSheetView::Left)->isVisible());
  EXPECT_EQ(top->model()->rowCount(), 4);
  EXPECT_EQ(body->model()->rowCount(), 196);
  EXPECT_EQ(body->model()->index(0, 0).data().toString(), "A5");
  EXPECT_TRUE(body->isColumnHidden(3));
  EXPECT_EQ(body->model()->columnCount(), 4) << "the marker column, the last, is not shown";
  EXPECT_FALSE(body->isColumnHidden(2));
  EXPECT_EQ(body->columnWidth(1), ReportSheetModel::columnPixels(17350));
  EXPECT_EQ(top->rowHeight(0), 500 / 15);
  EXPECT_EQ(top->columnSpan(1, 0), 3);
  EXPECT_FALSE(top->horizontalHeader()->isVisible());
  EXPECT_FALSE(body->verticalHeader()->isVisible());
  EXPECT_EQ(view.paneAt(3, 1), top);
  EXPECT_EQ(view.paneAt(5, 1), body);

  // The report keeps its newest rows in view.
  s.setTopRow(150);
  view.sync();
  EXPECT_EQ(body->rowAt(0), 150 - 5);
  EXPECT_EQ(s.topRow(), 150);

  // Column letters come back on the frozen pane, which stands on top.
  s.setShowHeadingsAndGrid(true);
  view.sync();
  EXPECT_TRUE(top->horizontalHeader()->isVisible());
  EXPECT_FALSE(body->horizontalHeader()->isVisible());
  EXPECT_TRUE(body->verticalHeader()->isVisible());

  // A double click reports the sheet's own row and column.
  QSignalSpy dbl(&view, &ReportSheetView::cellDoubleClicked);
  const QModelIndex ix = body->model()->index(2, 1);
  body->scrollTo(ix);
  const QPoint at = body->visualRect(ix).center();
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at);
  ASSERT_GE(dbl.count(), 1);
  EXPECT_EQ(dbl.last().at(0).toInt(), 7);
  EXPECT_EQ(dbl.last().at(1).toInt(), 2);
  EXPECT_EQ(s.activeRow(), 7);  // the click made it the active cell

  // Drawing every pane runs through the delegate without trouble.
  const QPixmap shot = view.grab();
  EXPECT_FALSE(shot.isNull());
}

// A code column is as wide as the codes however the sheet reached the view: its heading and the
// body's rows shown at once, or the columns shown first and the heading or the body's larger font
// only at a later sync (a busy machine syncs between a report's layout and its rows).
TEST(ReportSheetViewTest, ACodeColumnWidensForAHeadingOrBodyFontThatComesLater) {
  setSeriesCodes({"RCWKLYU01000001"});
  struct Case {
    const char* name;
    bool headingLater, fontLater;
  };
  const Case cases[] = {{"all at once", false, false}, {"heading later", true, false}, {"body font later", false, true}};
  // The columns, the heading and the body; `step` 0 writes what comes first, 1 the rest.
  auto write = [](ReportSheet& s, const Case& c, int step) {
    if (step == 0) {
      s.setColumnWidth(1, 1800);
      s.setColumnWidth(2, 9000);
      s.setText(1, 2, "Name");
      for (int r = 2; r <= 4; ++r) {
        s.setText(r, 1, "AGBRN000123");
        s.setText(r, 2, QString("Agent %1").arg(r));
      }
    }
    if ((step == 0) != c.headingLater) s.setText(1, 1, "Code");
    if ((step == 0) != c.fontLater) s.setFont({2, 1, 4, 2}, sheetFont(14));
  };
  int once = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportSheetView view;
    view.resize(800, 300);
    ReportSheet& s = view.sheet();
    view.show();
    write(s, c, 0);
    view.sync();
    write(s, c, 1);
    view.sync();
    const int width = view.pane(ReportSheetView::Main)->columnWidth(0);
    if (once < 0) once = width;
    EXPECT_EQ(width, once);
    EXPECT_GT(width, ReportSheetModel::columnPixels(1800));
  }
  setSeriesCodes({});
}

TEST(ReportSheetViewTest, FrozenColumnsGetAPaneOfTheirOwn) {
  ReportSheetView view;
  view.resize(600, 300);
  ReportSheet& s = view.sheet();
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 30; ++c) s.setNumber(r, c, r * 100 + c);
  s.setFrozenRows(2);
  s.setFrozenColumns(1);
  s.setActiveCell(10, 5);
  view.show();
  view.sync();
  QTableView* corner = view.pane(ReportSheetView::Corner);
  QTableView* left = view.pane(ReportSheetView::Left);
  QTableView* body = view.pane(ReportSheetView::Main);
  EXPECT_TRUE(corner->isVisible());
  EXPECT_EQ(corner->model()->rowCount(), 2);
  EXPECT_EQ(corner->model()->columnCount(), 1);
  EXPECT_EQ(left->model()->index(0, 0).data().toString(), "301");
  EXPECT_EQ(body->model()->index(0, 0).data().toString(), "302");
  EXPECT_EQ(body->currentIndex(), body->model()->index(7, 3));
  // The frozen column follows the body down.
  s.setTopRow(30);
  view.sync();
  EXPECT_EQ(left->rowAt(0), body->rowAt(0));
  EXPECT_EQ(body->rowAt(0), 27);
  // Unfreezing gives the body every row again.
  s.setFrozenRows(0);
  s.setFrozenColumns(0);
  view.sync();
  EXPECT_FALSE(corner->isVisible());
  EXPECT_EQ(body->model()->rowCount(), 50);
  EXPECT_EQ(body->model()->columnCount(), 30);
}

// A long list held as a block of rows: the sheet reads, shows, fits and exports its cells as its
// own, keeps none of them, and writes nothing into them; clearing its rows lets it go.
TEST(ReportSheetRows, ABlockOfRowsStandsForItsCellsEverywhere) {
  auto block = std::make_shared<ListBlock>(3);
  CellStyle plain, bold;
  bold.font.bold = true;
  bold.numberFormat = "0.00";
  const int detail = block->addRowKind({plain, plain, plain});
  const int total = block->addRowKind({bold, bold, bold});
  const QStringList names{"Anil", "Babu", "Anil"};  // a repeated text is stored once
  for (int i = 0; i < 3; ++i) block->startRow(detail).text(1, QStringView(names[i])).number(2, 10.5 * (i + 1));
  block->startRow(total).text(1, u"Total").number(2, 63);
  block->finish();

  ReportSheet s;
  s.setText(1, 1, "Head");
  s.setText(2, 1, "stale");  // the block's rows hold nothing of their own
  s.setRows(2, block);
  EXPECT_EQ(s.rowCount(), 5);
  EXPECT_EQ(s.lastUsedRow(), 5);
  EXPECT_TRUE(s.sheetData(0).cells.size() <= 2u && s.sheetData(0).cells[1].empty());
  EXPECT_EQ(s.text(2, 1), "Anil");
  EXPECT_EQ(s.text(4, 1), "Anil");
  EXPECT_EQ(s.number(3, 2), 21);
  EXPECT_TRUE(s.isEmpty(3, 3));
  EXPECT_EQ(s.text(5, 2), "63.00");
  EXPECT_TRUE(s.style(5, 1).font.bold);
  EXPECT_FALSE(s.style(2, 1).font.bold);
  EXPECT_EQ(s.styleById(s.styleId(5, 3)), bold);

  // Writes and formats leave the block's rows as they are; the rows after it are the sheet's own.
  s.setText(3, 1, "x");
  s.setFont({1, 1, 6, 3}, arial8(true));
  s.setText(6, 1, "after");
  EXPECT_EQ(s.text(3, 1), "Babu");
  EXPECT_FALSE(s.style(3, 1).font.bold);
  EXPECT_TRUE(s.style(1, 1).font.bold);
  EXPECT_TRUE(s.style(6, 1).font.bold);
  EXPECT_EQ(s.lastUsedRow(), 6);

  // Widths follow the block's widest text as they follow stored cells.
  s.fitColumnWidths(1, 2, 1, 6);
  ReportSheet plainSheet;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 2; ++c) {
      plainSheet.setText(r, c, s.text(r, c));
      plainSheet.setFont({r, c, r, c}, s.style(r, c).font);
    }
  plainSheet.fitColumnWidths(1, 2, 1, 6);
  EXPECT_EQ(s.columnWidth(1), plainSheet.columnWidth(1));
  EXPECT_EQ(s.columnWidth(2), plainSheet.columnWidth(2));

  // A view shows the block's cells through the model.
  ReportSheetModel m(&s);
  m.apply(s.takeChanges());
  EXPECT_EQ(m.data(m.index(1, 0)).toString(), "Anil");
  EXPECT_EQ(m.data(m.index(4, 1)).toString(), "63.00");
  EXPECT_TRUE(m.data(m.index(4, 0), Qt::FontRole).value<QFont>().bold());

  // The export writes the block's cells where they stand.
  QTemporaryDir dir;
  const QString path = dir.filePath("block.xlsx");
  ASSERT_EQ(writeXlsx(s, path), "");
  const test::ReadSheet w = test::readBack(path);
  EXPECT_EQ(w.values["A2"], "Anil");
  EXPECT_EQ(w.values["A4"], "Anil");
  EXPECT_EQ(w.values["B3"], "21");
  EXPECT_TRUE(w.numeric["B5"]);
  EXPECT_EQ(w.values["A6"], "after");

  // Clearing any of its rows, or cutting the sheet into it, lets the block go.
  ReportSheet cut;
  cut.setRows(3, block);
  cut.setRowCount(4);
  EXPECT_EQ(cut.rows(), nullptr);
  EXPECT_TRUE(cut.isEmpty(3, 1));
  s.clearFromRow(4);
  EXPECT_EQ(s.rows(), nullptr);
  EXPECT_TRUE(s.isEmpty(2, 1));
  EXPECT_EQ(s.text(1, 1), "Head");
  s.setRows(2, block);
  s.clearAll();
  EXPECT_EQ(s.rows(), nullptr);
  EXPECT_EQ(s.lastUsedRow(), 0);
}

// A window's large report is given back to the system once the window is gone, not kept by the
// allocator for the life of the program.
// A text numbered once and written into many cells stands as the same text written cell by
// cell: the cells, an empty text's empty cell and the widths (other than ASCII counted as shown).
TEST(ReportSheetRows, NumberedTextsStandAsTextsWrittenCellByCell) {
  ListBlock byText(3), byNumber(3);
  CellStyle big;
  big.font.size = 12;
  for (ListBlock* b : {&byText, &byNumber}) b->addRowKind({CellStyle{}, big, CellStyle{}});
  const QList<QByteArray> texts{"Anil", "", "Chandrasekharan Nair", "Jos\xc3\xa9", "Anil"};
  const quint32 empty = byNumber.textNumber(QByteArray());
  for (int i = 0; i < texts.size(); ++i) {
    byText.startRow(0).text(1, QByteArrayView(texts[i])).text(2, QByteArrayView(texts[(i + 2) % texts.size()]));
    byNumber.startRow(0)
        .textNumbered(1, byNumber.textNumber(texts[i]))
        .textNumbered(2, byNumber.textNumber(texts[(i + 2) % texts.size()]))
        .textNumbered(3, empty);
  }
  for (ListBlock* b : {&byText, &byNumber}) b->finish();
  for (int r = 0; r < texts.size(); ++r)
    for (int c = 1; c <= 3; ++c) {
      const SheetRows::Cell a = byText.cell(r, c), b = byNumber.cell(r, c);
      EXPECT_EQ(int(a.kind), int(b.kind)) << r << "," << c;
      EXPECT_EQ(a.text, b.text) << r << "," << c;
      EXPECT_EQ(a.style, b.style) << r << "," << c;
    }
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(byText.widestText(c), byNumber.widestText(c)) << c;
  EXPECT_EQ(byNumber.widestText(2), 20 * 12 / 10.0);
  EXPECT_EQ(byNumber.cell(3, 1).text, QString::fromUtf8("Jos\xc3\xa9"));
}

// A serial or leaf kept as its value stands as the text of its digits written cell by cell: the
// cells, their kind and look and the widths, for values of one digit, of a 32-bit word's last
// and beyond it; a block with room made for its rows beforehand holds the same rows.
TEST(ReportSheetRows, DigitsStandAsTheirTextWrittenCellByCell) {
  const std::vector<quint64> values{0, 7, 4294967295ULL, 4294967296ULL, 18446744073709551615ULL, 12};
  ListBlock byText(2), byValue(2);
  CellStyle big;
  big.font.size = 12;
  for (ListBlock* b : {&byText, &byValue}) b->addRowKind({CellStyle{}, big});
  byValue.reserve(values.size(), 0);
  for (const quint64 v : values) {
    const QByteArray digits = QByteArray::number(v);
    byText.startRow(0).text(1, QByteArrayView(digits)).text(2, QByteArrayView(digits));
    byValue.startRow(0).digits(1, v).digits(2, v);
  }
  for (ListBlock* b : {&byText, &byValue}) b->finish();
  ASSERT_EQ(byValue.rowCount(), int(values.size()));
  for (int r = 0; r < int(values.size()); ++r)
    for (int c = 1; c <= 2; ++c) {
      const SheetRows::Cell a = byText.cell(r, c), b = byValue.cell(r, c);
      EXPECT_EQ(int(b.kind), int(ReportSheet::CellKind::Text)) << r << "," << c;
      EXPECT_EQ(int(a.kind), int(b.kind)) << r << "," << c;
      EXPECT_EQ(a.text, b.text) << r << "," << c;
      EXPECT_EQ(a.style, b.style) << r << "," << c;
    }
  for (int c = 1; c <= 2; ++c) EXPECT_EQ(byText.widestText(c), byValue.widestText(c)) << c;
  EXPECT_EQ(byValue.cell(4, 2).text, QStringLiteral("18446744073709551615"));
  EXPECT_EQ(byValue.widestText(2), 20 * 12 / 10.0);
}

TEST(ReportSheetViewTest, ClosingTheWindowGivesItsReportsMemoryBack) {
  const auto residentKb = [] {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return qint64(0);
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return qint64(0);
  };
  QCoreApplication::processEvents();
  const qint64 before = residentKb();
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* view = new ReportSheetView(window);
  ReportSheet& s = view->sheet();
  // 150,000 rows of eight texts: many small blocks, as a long report's cells are.
  for (int r = 1; r <= 150000; ++r)
    for (int c = 1; c <= 8; ++c) s.setText(r, c, QString("R%1 C%2 some text").arg(r).arg(c));
  window->show();
  QCoreApplication::processEvents();
  const qint64 full = residentKb();
  ASSERT_GT(full - before, 50000) << "the fixture is too small to tell";
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  const qint64 after = residentKb();
  // At least two thirds of what the report took is the system's again.
  EXPECT_LT(after - before, (full - before) / 3) << before << " " << full << " " << after;
}

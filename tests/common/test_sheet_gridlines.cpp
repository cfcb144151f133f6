// A text running on in the sheet view: grid lines stop where it runs into the empty cell beside
// it, as in a spreadsheet (a title or "Grand Total" wider than its cell is not cut by them), and
// the text of a hidden column (a row marker) does not run on into the next one.
#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>
#include <QTest>

#include "common/ui/ReportSheetView.h"

using namespace circ;

namespace {

// How many pixels of the grid-line colour stand on the vertical line at `x` of the pane,
// between the top and bottom of `row` (0-based row of the pane).
int gridPixels(QTableView* pane, int x, int row) {
  const QImage img = pane->viewport()->grab().toImage();
  const int top = pane->rowViewportPosition(row), height = pane->rowHeight(row);
  int n = 0;
  for (int y = top + 1; y < top + height - 1; ++y)
    if (QColor(img.pixel(x, y)) == QColor(0xD0, 0xD0, 0xD0)) ++n;
  return n;
}

}  // namespace

TEST(SheetGridLines, StopWhereATextRunsOnIntoTheEmptyCellBeside) {
  ReportSheetView view;
  view.resize(700, 300);
  ReportSheet& s = view.sheet();
  s.setColumnCount(4);
  s.setRowCount(6);
  for (int c = 1; c <= 4; ++c) s.setColumnWidth(c, 2000);
  s.setShowGridLines(true);
  s.setText(1, 1, "Outstanding Report of every agent of the unit");  // runs on over columns 2 and 3
  s.setText(2, 1, "Grand Total");
  s.setText(2, 2, "beside");                                          // stops the text above
  s.setText(3, 1, "A");                                               // fits its cell
  s.setNumber(4, 1, 1234567890123.0);                                 // numbers never run on
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.sync();
  QTableView* body = view.pane(ReportSheetView::Main);
  const int lineX = body->columnViewportPosition(0) + body->columnWidth(0) - 1;
  const int nextLineX = body->columnViewportPosition(1) + body->columnWidth(1) - 1;
  const int rowHeight = body->rowHeight(0) - 2;

  EXPECT_EQ(gridPixels(body, lineX, 0), 0);       // the title runs on: no line after column 1
  EXPECT_EQ(gridPixels(body, nextLineX, 0), 0);   // nor after column 2
  EXPECT_EQ(gridPixels(body, lineX, 1), rowHeight);  // the neighbour holds a text: the line stays
  EXPECT_EQ(gridPixels(body, lineX, 2), rowHeight);  // a text that fits
  EXPECT_EQ(gridPixels(body, lineX, 3), rowHeight);  // a number
  EXPECT_EQ(gridPixels(body, lineX, 4), rowHeight);  // an empty row
}

TEST(SheetGridLines, AHiddenColumnsTextDoesNotRunOnIntoTheNext) {
  ReportSheetView view;
  view.resize(700, 300);
  ReportSheet& s = view.sheet();
  s.setColumnCount(3);
  s.setRowCount(3);
  s.setColumnWidths(1, {2000, 0, 6000});
  s.setShowGridLines(false);
  s.setText(1, 2, "MARKER MARKER MARKER");  // hidden, the next column empty
  s.setText(2, 1, "WWWW WWWW WWWW WWWW WWWW");  // shown: runs on over the hidden column into the next
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.sync();
  QTableView* body = view.pane(ReportSheetView::Main);
  const QImage img = body->viewport()->grab().toImage();
  auto inkIn = [&](int row, int column) {
    const int left = body->columnViewportPosition(column), top = body->rowViewportPosition(row);
    int n = 0;
    for (int y = top; y < top + body->rowHeight(row); ++y)
      for (int x = left; x < left + body->columnWidth(column); ++x)
        if (QColor(img.pixel(x, y)).lightness() < 128) ++n;
    return n;
  };
  EXPECT_EQ(inkIn(0, 2), 0);
  EXPECT_GT(inkIn(1, 2), 0);
}

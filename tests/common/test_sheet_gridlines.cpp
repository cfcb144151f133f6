// Grid lines of the sheet view stop where a text runs on into the empty cell beside it, as in
// a spreadsheet: a title or "Grand Total" wider than its cell is not cut by them.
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

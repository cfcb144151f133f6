// Tick lists show what a row means, whatever mark value the window stores: a selected row is
// ticked, a left-out one is not, and a double click on a row changes both its mark and its
// picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <vector>

#include "common/ui/FlagGrid.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/TickImages.h"

using namespace circ;

namespace {

// Which picture a pixmap is: 0 none, 1 unticked, 2 ticked, 3 done, -1 another.
int pictureOf(const QPixmap& p) {
  if (p.isNull()) return 0;
  for (int pos : {kUntickedPicture, kTickedPicture, kDonePicture})
    if (p.toImage() == tickImage(pos).toImage()) return pos;
  return -1;
}

void doubleClick(QAbstractItemView* view, int row, int column) {
  const QPoint at = view->visualRect(view->model()->index(row, column)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

TEST(TickLists, ProductListsTickTheSelectedRowsWhateverTheirMark) {
  struct Case {
    const char* ticked;
    const char* unticked;
  };
  // The report picker marks a ticked row "1", the generation windows "0".
  for (const Case& c : std::vector<Case>{{"1", "0"}, {"0", "1"}}) {
    SCOPED_TRACE(std::string("ticked mark ") + c.ticked);
    ProductTickGrid grid(c.ticked, c.unticked);
    grid.resize(400, 300);
    grid.fill({{"ZAV", "Daily"}, {"BRV", "Evening"}});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.GrProduct->item(0, ProductTickGrid::kMark)->text(), c.ticked);
    EXPECT_EQ((QList<int>{pictureOf(grid.ImgStatus[1]->pixmap()), pictureOf(grid.ImgStatus[2]->pixmap()),
                          pictureOf(grid.ImgStatus[3]->pixmap())}),
              (QList<int>{kTickedPicture, kTickedPicture, 0}));

    doubleClick(grid.GrProduct, 0, 1);  // "Daily" is left out
    EXPECT_EQ(grid.GrProduct->item(0, ProductTickGrid::kMark)->text(), c.unticked);
    EXPECT_EQ(grid.tickedProducts(), QStringList{"BRV"});
    EXPECT_EQ(pictureOf(grid.ImgStatus[1]->pixmap()), kUntickedPicture);
    EXPECT_EQ(pictureOf(grid.ImgStatus[2]->pixmap()), kTickedPicture);

    doubleClick(grid.GrProduct, 0, 1);  // and taken again
    EXPECT_EQ(grid.tickedProducts(), (QStringList{"ZAV", "BRV"}));
    EXPECT_EQ(pictureOf(grid.ImgStatus[1]->pixmap()), kTickedPicture);

    grid.invert();
    EXPECT_TRUE(grid.tickedProducts().isEmpty());
    EXPECT_EQ(pictureOf(grid.ImgStatus[2]->pixmap()), kUntickedPicture);
  }
}

TEST(TickLists, SelectionGridsTickTheChosenFlagWhicheverValueItIs) {
  for (int chosen : {1, 0}) {
    SCOPED_TRACE("chosen flag " + std::to_string(chosen));
    FlagGrid grid("GrTest", {{"", 0}, {"Name", 2000}}, 0, 1);
    grid.model()->setChosenFlag(chosen);
    grid.model()->setRecords({{QString::number(chosen), "taken"}, {QString::number(1 - chosen), "left out"},
                              {"2", "done"}});
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto picture = [&](int row) {
      return pictureOf(qvariant_cast<QPixmap>(grid.model()->data(grid.model()->index(row, 1), Qt::DecorationRole)));
    };
    EXPECT_EQ((QList<int>{picture(0), picture(1), picture(2)}), (QList<int>{kTickedPicture, kUntickedPicture, kDonePicture}));
    doubleClick(&grid, 1, 1);
    EXPECT_EQ(grid.flag(1), chosen);
    EXPECT_EQ(picture(1), kTickedPicture);
    doubleClick(&grid, 2, 1);  // a done row stays done
    EXPECT_EQ(picture(2), kDonePicture);
  }
}

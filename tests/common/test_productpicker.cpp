// The report product picker: products of the working product's bill cycle, ticked on a double click.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "common/ui/TickImages.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmProducts.h"
#include "support/DbTest.h"

namespace circ::test {
namespace {

// Each test sets ctx() and adds its rows before open(), so that the window is built from them. The
// tests then read the grid and pictures through the helpers below.
class ProductPicker : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Monthly: ZAV, BRV, MAG (inactive: OLD); weekly: WKLY.
    db().exec(
        "INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
        " ('ZAV', 'Zavora Daily', 1, 0), ('BRV', 'Brivo', 1, 0), ('MAG', 'Magazine', 1, 0),"
        " ('OLD', 'Old Daily', 1, 1), ('WKLY', 'Weekly', 0, 0)");
  }
  void TearDown() override {
    // The window goes before the database fixture is torn down; if a test never opened one,
    // deleting the null pointer does nothing.
    delete picker;
    DbTest::TearDown();
  }

  frmProducts* open() {
    picker = qobject_cast<frmProducts*>(WindowRegistry::create("frmProducts"));
    EXPECT_NE(picker, nullptr);
    picker->show();
    // The clicks and position checks need real geometry, so wait until the window is on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker));
    return picker;
  }

  QString cell(int r, int c) const {
    // A cell without an item reads as "", the same as an item with empty text.
    const QTableWidgetItem* it = picker->GrProduct->item(r, c);
    return it ? it->text() : QString();
  }
  // The picture beside visible body row k: 1 unticked, 2 ticked, 0 none.
  int image(int k) const {
    const QPixmap p = picker->ImgStatus[k]->pixmap();
    if (p.isNull()) return 0;
    // Pictures are compared by their pixels; one that matches neither tick image gives -1, which
    // no test expects.
    for (int pos : {1, 2})
      if (p.toImage() == tickImage(pos).toImage()) return pos;
    return -1;
  }
  void doubleClickRow(int r) {
    QWidget* vp = picker->GrProduct->viewport();
    // Column 1 is the one to aim at: columns 0 and 2 are hidden and have no visible rectangle.
    const QPoint at = picker->GrProduct->visualRect(picker->GrProduct->model()->index(r, 1)).center();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
  }

  frmProducts* picker = nullptr;
};

TEST_F(ProductPicker, ListsActiveProductsOfTheBillCycleAllTicked) {
  frmProducts* w = open();
  EXPECT_EQ(w->windowTitle(), "Products");
  EXPECT_EQ(w->GrProduct->horizontalHeaderItem(1)->text(), "Products");
  EXPECT_TRUE(w->GrProduct->isColumnHidden(0));
  EXPECT_TRUE(w->GrProduct->isColumnHidden(2));
  // Three products still give nine rows; the rest are blank, with neither a tick value nor a
  // picture.
  EXPECT_EQ(w->GrProduct->rowCount(), 9);
  // The rows were inserted with ZAV first, so this also checks the sorting. OLD is left out by its
  // product_active of 1, WKLY by its bill cycle of 0.
  EXPECT_EQ((QStringList{cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0)}), (QStringList{"BRV", "MAG", "ZAV", ""}));
  EXPECT_EQ(cell(2, 1), "Zavora Daily");
  EXPECT_EQ(cell(0, 2), "1");
  EXPECT_EQ(cell(3, 2), "");
  EXPECT_EQ(w->tickedProducts(), (QStringList{"BRV", "MAG", "ZAV"}));
  EXPECT_EQ((QList<int>{image(1), image(2), image(3), image(4), image(9)}), (QList<int>{2, 2, 2, 0, 0}));
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(ProductPicker, DoubleClickTogglesProductRowsOnly) {
  ctx().ProductCode = "WKLY";
  frmProducts* w = open();
  EXPECT_EQ(cell(0, 0), "WKLY");
  EXPECT_EQ(cell(1, 0), "");
  doubleClickRow(0);
  EXPECT_EQ(cell(0, 2), "0");
  EXPECT_EQ(image(1), 1);
  EXPECT_TRUE(w->tickedProducts().isEmpty());
  doubleClickRow(0);
  EXPECT_EQ(cell(0, 2), "1");
  EXPECT_EQ(image(1), 2);
  // Row 3 is one of the blank rows, so it must stay without a value.
  doubleClickRow(3);
  EXPECT_EQ(cell(3, 2), "");
  EXPECT_EQ(image(4), 0);
  // Esc closes the window.
  QTest::keyClick(w->GrProduct, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ProductPicker, ScrollingRedrawsTheImagesOfTheVisibleRows) {
  QStringList values;
  for (int i = 10; i < 22; ++i) values << QString("('P%1', 'Product %1', 1, 0)").arg(i);
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES " +
            values.join(','));
  frmProducts* w = open();
  // Twelve added products, P10 to P21, and the three from SetUp.
  ASSERT_EQ(w->GrProduct->rowCount(), 15);
  EXPECT_EQ(cell(14, 0), "ZAV");
  // The order is BRV, MAG, P10 and so on, so row 6 is P14, which loses its tick.
  w->toggleRow(6);
  w->GrProduct->verticalScrollBar()->setValue(5);
  ASSERT_EQ(w->GrProduct->rowAt(0), 5);
  // With row 5 on top, picture k belongs to row 4 + k, so the unticked row 6 shows at picture 2.
  EXPECT_EQ((QList<int>{image(1), image(2), image(3)}), (QList<int>{2, 1, 2}));
  // Each picture stands beside its row.
  const int rowTop = w->GrProduct->viewport()->mapTo(w, QPoint(0, w->GrProduct->rowViewportPosition(6))).y();
  const int imageTop = w->ImgStatus[2]->mapTo(w, QPoint(0, 0)).y();
  // Both tops are in window coordinates; the centres may differ by one pixel because the halves
  // are integer divisions.
  EXPECT_LE(qAbs(imageTop + w->ImgStatus[2]->height() / 2 - (rowTop + w->GrProduct->rowHeight(6) / 2)), 1);
}

TEST_F(ProductPicker, WorkingProductWithoutRowListsNothing) {
  // No productmaster row has this code, so there is no bill cycle to list by.
  ctx().ProductCode = "NONE";
  frmProducts* w = open();
  EXPECT_EQ(w->GrProduct->rowCount(), 9);
  EXPECT_EQ(cell(0, 0), "");
  EXPECT_TRUE(w->tickedProducts().isEmpty());
  EXPECT_TRUE(plat().messages.empty());
}

}  // namespace
}  // namespace circ::test

// Choosing the working product.
#include <QTreeWidget>

#include "FrameFixture.h"
#include "app/ui/frmProductList.h"
#include "common/core/Registry.h"

namespace circ::test {
namespace {

// Drives the product choice window: what it lists, how Return and a double-click choose a product,
// and what leaves it open. SetUp adds three products and starts from product ZAV; openChoice()
// then opens the window through the main window's menu, and select() makes a row current before a
// key or mouse event is sent. Outcomes are read from the shared context, the recorded messages and
// the main window's title and panels. The last test starts without a main window, which the choice
// itself has to create.
class ProductChoice : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Hidden or inactive products are never offered.
    db().exec(
        "INSERT INTO productmaster (product_code, product_name, product_isvisible, product_active, product_priority)"
        " VALUES ('HID', 'Hidden', 1, 0, 0), ('OLD', 'Old', 0, 1, 0), ('PER', 'Periodical', 0, 0, 0)");
    Registry::set("Version", "VersionCode", "V13.1");
    ctx().ProductCode = "ZAV";
  }

  // The product choice as Change Product opens it.
  QPointer<frmProductList> openChoice() {
    frmMain* m = freshMain();
    m->action("mnuChangeProduct")->trigger();
    auto* w = qobject_cast<frmProductList*>(m->openForm("frmProductList"));
    EXPECT_NE(w, nullptr);
    return w;
  }

  // Matches the whole text of column 0, the name. With no match value(0) is null, so the current
  // item is cleared and null returned.
  QTreeWidgetItem* select(frmProductList* w, const QString& name) {
    const auto found = w->LvProducts->findItems(name, Qt::MatchExactly, 0);
    EXPECT_EQ(found.size(), 1);
    w->LvProducts->setCurrentItem(found.value(0));
    return found.value(0);
  }

  // The product stands at both ends. "LTD " plus four more spaces puts five before the unit.
  static QString caption(const QString& product, const QString& unit) {
    return product + QString(6, ' ') + "Tarvessa (Pvt.) LTD " + QString(4, ' ') + unit + QString(12, ' ') +
           "[User : admin ]     [V13.1]     [" + product + "]";
  }
};

TEST_F(ProductChoice, OffersVisibleActiveProductsInPriorityOrder) {
  QPointer<frmProductList> w = openChoice();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Product List");
  EXPECT_TRUE(w->isWindow());
  QStringList names, codes;
  for (int i = 0; i < w->LvProducts->topLevelItemCount(); ++i) {
    names << w->LvProducts->topLevelItem(i)->text(0);
    codes << w->LvProducts->topLevelItem(i)->text(1);
  }
  // A 0 in both flag columns means offered: PER has 0 and 0, while HID has product_isvisible 1 and
  // OLD has product_active 1. PER, with priority 0, comes first.
  EXPECT_EQ(names, (QStringList{"Periodical", "Zavora Daily", "Brivo", "Weekly"}));
  EXPECT_EQ(codes, (QStringList{"PER", "ZAV", "BRV", "WKLY"}));
}

TEST_F(ProductChoice, EnterChoosesAndMarksSales) {
  QPointer<frmProductList> w = openChoice();
  frmMain* m = frmMain::instance();
  select(w, "Weekly");
  // No answer is set beforehand, and the choice goes through: the question then counts as answered
  // Yes.
  QTest::keyClick(w->LvProducts, Qt::Key_Return);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Are you sure you want to select Weekly");
  EXPECT_EQ(plat().messages[0].icon, Icon::Question);
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");
  EXPECT_EQ(ctx().ProductCode, "WKLY");
  EXPECT_EQ(ctx().CompanyCode, "ZQ");
  EXPECT_EQ(m->windowTitle(), caption("Weekly", "Test Unit"));
  EXPECT_EQ(m->panelText(1), "Weekly");
  EXPECT_EQ(m->panelText(2), "SALES");
  EXPECT_TRUE(m->isVisible());
  // The QPointer turns null only when the window is destroyed, so the check after this tells
  // deletion from mere hiding.
  settle();
  EXPECT_TRUE(w.isNull());
}

TEST_F(ProductChoice, DoubleClickOnBrivoSetsItsCompanyAndNoSalesMark) {
  QPointer<frmProductList> w = openChoice();
  frmMain* m = frmMain::instance();
  // Filled first, so that the empty panel below shows that choosing Brivo clears the mark.
  m->setPanel(2, "SALES");
  QTreeWidgetItem* it = select(w, "Brivo");
  // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
  // tree itself.
  doubleClick(w->LvProducts->viewport(), w->LvProducts->visualItemRect(it).center());
  EXPECT_EQ(ctx().ProductCode, "BRV");
  EXPECT_EQ(ctx().CompanyCode, "WX");
  EXPECT_EQ(m->panelText(1), "Brivo");
  EXPECT_EQ(m->panelText(2), "");
  settle();
  EXPECT_TRUE(w.isNull());
}

TEST_F(ProductChoice, NoEscOrNothingSelectedKeepsTheWindowAndTheProduct) {
  QPointer<frmProductList> w = openChoice();
  // Nothing selected: no question.
  w->LvProducts->clearSelection();
  // clearSelection() leaves the current item in place, so it is reset separately.
  w->LvProducts->setCurrentItem(nullptr);
  QTest::keyClick(w->LvProducts, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty());
  // No in the question.
  select(w, "Brivo");
  plat().answer(false);
  QTest::keyClick(w->LvProducts, Qt::Key_Return);
  // Still one message in total, so the earlier Return asked nothing.
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(ctx().ProductCode, "ZAV");
  EXPECT_EQ(ctx().CompanyCode, "ZQ");
  // Esc does not close it.
  QTest::keyClick(w->LvProducts, Qt::Key_Escape);
  settle();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(ProductChoice, ClosingTheMainWindowEndsTheProgramWithTheChoiceOpen) {
  QPointer<frmProductList> w = openChoice();
  ASSERT_TRUE(w);
  frmMain* m = frmMain::instance();
  m->close();
  EXPECT_TRUE(plat().ended);
  EXPECT_FALSE(m->isVisible());
  // The end closes every window left, the choice included.
  QApplication::closeAllWindows();
  settle();
  EXPECT_TRUE(w.isNull());
}

TEST_F(ProductChoice, RightAfterLoginTheChoiceCreatesTheMainWindow) {
  ASSERT_EQ(frmMain::instance(), nullptr);
  ctx().ProductCode.clear();
  ctx().UserTypeFlag = true;
  QPointer<QWidget> created = WindowRegistry::create("frmProductList");
  auto* w = qobject_cast<frmProductList*>(created.data());
  ASSERT_NE(w, nullptr);
  // Closing now deletes the window, so w is not used after the Return below.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  select(w, "Zavora Daily");
  QTest::keyClick(w->LvProducts, Qt::Key_Return);
  frmMain* m = frmMain::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible());
  // caption() does not fit here: the user part is expected between asterisks.
  EXPECT_EQ(m->windowTitle(), "Zavora Daily" + QString(6, ' ') + "Tarvessa (Pvt.) LTD     Test Unit" +
                                  QString(12, ' ') + "*[User : admin ]*     [V13.1]     [Zavora Daily]");
  // The main window's own load ran with the chosen product.
  EXPECT_EQ(m->panelText(3), "Work Group : *Administrators*");
  EXPECT_EQ(m->panelText(2), "SALES");
  EXPECT_TRUE(plat().texts().filter("Error").isEmpty());
}

}  // namespace
}  // namespace circ::test

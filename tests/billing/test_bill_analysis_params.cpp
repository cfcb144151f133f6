// The parameter windows of the bill analysis sheets offscreen: the F1 lookups, the clearing
// rules, Show's checks in their order and the hand-over to the sheet window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "billing/BillAnalysisSheetFixture.h"
#include "billing/ui/BillAnalysisParamForms.h"
#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "support/LookupAnswer.h"

using namespace circ;
using namespace circ::test;

namespace {

class AnalysisParams : public AnalysisSheetTest {
 protected:
  void SetUp() override {
    AnalysisSheetTest::SetUp();
    db().exec("INSERT IGNORE INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
              " ('ZAV', 'Zavarna', 1, 0), ('ZAW', 'Weekly', 1, 0)");
    userUnit("U01", 1);
    userUnit("U02", 2);
    close("U01", 2023, 12);
    close("U01", 2024, 1);
    close("U01", 2024, 2);
    close("U02", 2024, 1);
    close("U02", 2024, 4);
    promoter("U01", "P1", "Anand");
    promoter("U01", "P2", "Babu");
  }
  void showAndExpect(AnalysisParamsForm& w, const QString& message) {
    plat().clear();
    w.CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{message});
  }
  void TearDown() override {
    for (const char* n : {"frmrptCategoryAnalysis", "frmrptBillWiseCategoryAnalysis"})
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == n) delete w;
    AnalysisSheetTest::TearDown();
  }
};

frmrptCategoryAnalysis* periodSheet() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<frmrptCategoryAnalysis*>(w)) return s;
  return nullptr;
}

TEST_F(AnalysisParams, PeriodWiseChecksClearingRulesAndHandOver) {
  frmPeriodWiseBillAnalysis w;
  w.show();
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_TRUE(w.TxPeriod->isReadOnly());
  showAndExpect(w, frmPeriodWiseBillAnalysis::kNoStart);

  // The unit's own closed periods only.
  const ShownLookup periods = pressF1(w.TxPeriod, "01-Jan");
  EXPECT_EQ(periods.title, "Billing Periods");
  EXPECT_EQ(periods.rows.size(), 3);
  EXPECT_EQ(w.TxPeriod->text(), period(2024, 1));
  showAndExpect(w, frmPeriodWiseBillAnalysis::kNoEnd);
  pressF1(w.TxBillPeriod2, "01-Dec");
  showAndExpect(w, frmPeriodWiseBillAnalysis::kOrder);
  EXPECT_TRUE(w.TxBillPeriod2->text().isEmpty());
  pressF1(w.TxBillPeriod2, "01-Jan");
  showAndExpect(w, frmPeriodWiseBillAnalysis::kNoMember);  // no category chosen

  // A promoter, then "Unit": the promoter goes.
  w.CbCategory->setCurrentIndex(1);
  pressF1(w.TxSubCategoryCode, "Babu");
  EXPECT_EQ(w.TxSubCategoryCode->text(), "P2");
  EXPECT_EQ(w.TxSubCategoryName->text(), "Babu");
  w.CbCategory->setCurrentIndex(0);
  EXPECT_TRUE(w.TxSubCategoryCode->text().isEmpty());
  EXPECT_TRUE(w.TxSubCategoryName->text().isEmpty());
  // The same period twice passes; the sheet gets the texts as stored.
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().lastText().toStdString();
  frmrptCategoryAnalysis* sheet = periodSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->params().category, 0);
  EXPECT_EQ(sheet->params().unit, "U01");
  EXPECT_EQ(sheet->params().firstPeriod, period(2024, 1));
  EXPECT_EQ(sheet->params().lastPeriod, period(2024, 1));
  EXPECT_EQ(sheet->HeaderRow, 4);
  EXPECT_TRUE(w.isVisible()) << "the window stays open for the next run";

  // Delete: the category goes with Delete, the last period too, the first period stays.
  QTest::keyClick(w.TxPeriod, Qt::Key_Delete);
  EXPECT_FALSE(w.TxPeriod->text().isEmpty());
  QTest::keyClick(w.TxBillPeriod2, Qt::Key_Delete);
  EXPECT_TRUE(w.TxBillPeriod2->text().isEmpty());
  QTest::keyClick(w.CbCategory, Qt::Key_Delete);
  EXPECT_EQ(w.CbCategory->currentIndex(), -1);
  // A last-period lookup closed without a choice empties the box; the first keeps its period.
  pressF1(w.TxBillPeriod2, "01-Feb");
  pressF1(w.TxBillPeriod2, "");
  EXPECT_TRUE(w.TxBillPeriod2->text().isEmpty());
  pressF1(w.TxPeriod, "");
  EXPECT_EQ(w.TxPeriod->text(), period(2024, 1));

  // The unit already shown, chosen again, changes nothing; another unit empties the promoter
  // and both periods.
  w.CbCategory->setCurrentIndex(1);
  pressF1(w.TxSubCategoryCode, "Anand");
  pressF1(w.TxBillPeriod2, "01-Feb");
  pressF1(w.TxUnitCode, "Unit U01");
  EXPECT_EQ(w.TxSubCategoryCode->text(), "P1");
  EXPECT_EQ(w.TxBillPeriod2->text(), period(2024, 2));
  EXPECT_EQ(w.TxUnitName->text(), "Unit U01");
  pressF1(w.TxUnitCode, "Unit U02");
  EXPECT_EQ(w.TxUnitCode->text(), "U02");
  for (QLineEdit* box : {w.TxSubCategoryCode, w.TxPeriod, w.TxBillPeriod2}) EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(pressF1(w.TxPeriod, "01-Apr").rows.size(), 2);
}

TEST_F(AnalysisParams, CategoryWiseChecksUnitsAndHandOver) {
  frmBillAnalysis w;
  w.show();
  EXPECT_TRUE(w.TxUnitCode->text().isEmpty());
  ASSERT_NE(w.Products, nullptr);
  EXPECT_EQ(w.Products->GrProduct->item(1, 1)->text(), "Weekly");
  EXPECT_GE(w.Products->GrProduct->rowCount(), 16) << "at least 16 rows";
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty()) << "the products start unmarked";
  showAndExpect(w, frmBillAnalysis::kNoCategory);
  w.CbCategory->setCurrentIndex(0);
  pressF1(w.TxUnitCode, "Unit U01");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  showAndExpect(w, frmBillAnalysis::kNoPeriod);
  // Every closing date of the product once, whichever unit closed it.
  const ShownLookup periods = pressF1(w.TxPeriod, "01-Jan");
  EXPECT_EQ(periods.rows.size(), 4);
  EXPECT_EQ(w.DTFrom, QDate(2024, 1, 1));
  EXPECT_EQ(w.DTTo, QDate(2024, 1, 31));
  // A changed unit keeps the period.
  pressF1(w.TxUnitCode, "Unit U02");
  EXPECT_EQ(w.TxPeriod->text(), period(2024, 1));

  // "Units" empties and disables the unit; the hand-over carries no unit.
  w.CbCategory->setCurrentIndex(1);
  EXPECT_TRUE(w.TxUnitCode->text().isEmpty());
  EXPECT_TRUE(w.TxPeriod->text().isEmpty());
  EXPECT_FALSE(w.TxUnitCode->isEnabled());
  pressF1(w.TxPeriod, "01-Jan");
  plat().clear();
  w.CmShow->click();
  frmrptBillWiseCategoryAnalysis* sheet = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<frmrptBillWiseCategoryAnalysis*>(t)) sheet = s;
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->params().category, 1);
  EXPECT_TRUE(sheet->params().unit.isEmpty());
  EXPECT_EQ(sheet->params().from, QDate(2024, 1, 1));
  EXPECT_EQ(sheet->FBook->sheet().text(4, 3), "U01");
  // Enter from the category skips the disabled unit box (back in the parameter window: the sheet
  // built came to the front).
  w.activateWindow();
  QCoreApplication::processEvents();
  w.CbCategory->setFocus();
  QTest::keyClick(w.CbCategory, Qt::Key_Return);
  EXPECT_TRUE(w.TxPeriod->hasFocus() || QApplication::focusWidget() == nullptr);
}

// The lookups' captions and headers, the Enter walks and the tab order of both windows, and
// Delete in the category list with its clearing rules.
TEST_F(AnalysisParams, LookupsEnterWalksTabOrderAndDelete) {
  frmPeriodWiseBillAnalysis p;
  p.show();
  const ShownLookup units = pressF1(p.TxUnitCode, "Unit U01");
  EXPECT_EQ(units.title, "Units");
  EXPECT_EQ(units.headers.mid(0, 2), QStringList({"Unit Code", "Unit"}));
  // No promoter lookup without the promoter category.
  const auto opensLookup = [](QLineEdit* box) {
    bool opened = false;
    QTimer guard;
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        opened = true;
        m->close();
      }
    });
    guard.start();
    QTest::keyClick(box, Qt::Key_F1);
    return opened;
  };
  EXPECT_FALSE(opensLookup(p.TxSubCategoryCode));
  p.CbCategory->setCurrentIndex(0);
  EXPECT_FALSE(opensLookup(p.TxSubCategoryCode));
  p.CbCategory->setCurrentIndex(1);
  promoter("U01", "P0", "Zacharias");
  const ShownLookup promoters = pressF1(p.TxSubCategoryCode, "Anand");
  EXPECT_EQ(promoters.title, "Field Promoter");
  EXPECT_EQ(promoters.headers.mid(0, 2), QStringList({"Promoter Code", "Promoter Name"}));
  EXPECT_EQ(promoters.rows, QStringList({"P1", "P2", "P0"})) << "by name";
  EXPECT_EQ(pressF1(p.TxPeriod, "01-Jan").headers.mid(0, 2), QStringList({"Entry Date", "Billing Periods"}));

  const auto enterFrom = [](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return from->window()->focusWidget();
  };
  EXPECT_EQ(enterFrom(p.TxUnitCode), p.CbCategory);
  EXPECT_EQ(enterFrom(p.CbCategory), p.TxSubCategoryCode);
  EXPECT_EQ(enterFrom(p.TxSubCategoryCode), p.TxPeriod);
  EXPECT_EQ(enterFrom(p.TxPeriod), p.TxBillPeriod2);
  EXPECT_EQ(enterFrom(p.TxBillPeriod2), p.CmShow);
  const QStringList periodOrder{"TxUnitCode", "TxUnitName", "CbCategory", "TxSubCategoryCode", "TxSubCategoryName",
                                "TxPeriod",   "TxBillPeriod2", "CmShow",   "CmCancel"};
  EXPECT_EQ(tabChain(p.TxUnitCode, periodOrder), periodOrder);

  frmBillAnalysis c;
  c.show();
  const QStringList categoryOrder{"CbCategory", "TxUnitCode", "TxUnitName", "TxPeriod", "CmShow", "CmCancel", "Products"};
  EXPECT_EQ(tabChain(c.CbCategory, categoryOrder), categoryOrder);
  EXPECT_EQ(enterFrom(c.CbCategory), c.TxUnitCode);
  EXPECT_EQ(enterFrom(c.TxUnitCode), c.TxPeriod);
  EXPECT_EQ(enterFrom(c.TxPeriod), c.CmShow);
  // A unit and a period chosen before any category: Delete in the list empties both.
  pressF1(c.TxUnitCode, "Unit U01");
  pressF1(c.TxPeriod, "01-Jan");
  ASSERT_FALSE(c.TxPeriod->text().isEmpty());
  QTest::keyClick(c.CbCategory, Qt::Key_Delete);
  EXPECT_TRUE(c.TxUnitCode->text().isEmpty());
  EXPECT_TRUE(c.TxUnitName->text().isEmpty());
  EXPECT_TRUE(c.TxPeriod->text().isEmpty());
  // With "Units" chosen, Delete takes the choice back and the unit boxes open again.
  c.CbCategory->setCurrentIndex(1);
  EXPECT_FALSE(c.TxUnitCode->isEnabled());
  QTest::keyClick(c.CbCategory, Qt::Key_Delete);
  EXPECT_EQ(c.CbCategory->currentIndex(), -1);
  EXPECT_TRUE(c.TxUnitCode->isEnabled());
}

// Entering any box of either window, the name boxes included, selects its whole text.
TEST_F(AnalysisParams, EveryBoxSelectsItsTextOnEntry) {
  frmPeriodWiseBillAnalysis p;
  p.show();
  p.CbCategory->setCurrentIndex(1);
  pressF1(p.TxSubCategoryCode, "Babu");
  pressF1(p.TxPeriod, "01-Jan");
  pressF1(p.TxBillPeriod2, "01-Feb");
  frmBillAnalysis c;
  c.show();
  c.CbCategory->setCurrentIndex(0);
  pressF1(c.TxUnitCode, "Unit U01");
  pressF1(c.TxPeriod, "01-Jan");
  for (QLineEdit* box : {p.TxUnitCode, p.TxUnitName, p.TxSubCategoryCode, p.TxSubCategoryName, p.TxPeriod,
                         p.TxBillPeriod2, c.TxUnitCode, c.TxUnitName, c.TxPeriod}) {
    SCOPED_TRACE(box->objectName().toStdString());
    ASSERT_FALSE(box->text().isEmpty());
    box->setCursorPosition(1);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);  // Qt itself selects on Tab
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(box->selectedText(), box->text());
  }
}

// The period-wise window starts with the working unit named as the unit master names it; a
// working unit missing there is reported and left without a name.
TEST_F(AnalysisParams, PeriodWiseStartsWithTheUnitMastersName) {
  db().exec("UPDATE " + qualified(masterDb, "unitmaster") + " SET unit_name = 'Renamed Unit' WHERE unit_code = 'U01'");
  {
    plat().clear();
    frmPeriodWiseBillAnalysis w;
    w.show();
    EXPECT_EQ(w.TxUnitCode->text(), "U01");
    EXPECT_EQ(w.TxUnitName->text(), "Renamed Unit");
    EXPECT_TRUE(plat().texts().isEmpty());
  }
  db().exec("DELETE FROM " + qualified(masterDb, "unitmaster") + " WHERE unit_code = 'U01'");
  plat().clear();
  frmPeriodWiseBillAnalysis w;
  w.show();
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_TRUE(w.TxUnitName->text().isEmpty());
  EXPECT_EQ(plat().texts(), QStringList{"Error in Unit Master!!!.   \r\nContact System Administrator.   "});
}

}  // namespace

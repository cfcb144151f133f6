// The bill analysis sheet windows offscreen: the hand-over and build, F5 with fresh figures, the
// double click that drops a column from the totals, a failed build, the export read back and the
// keys of the category-wise sheet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "billing/BillAnalysisSheetFixture.h"
#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "support/PrnLines.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::analysis;
using namespace circ::test;

namespace {

class AnalysisWindows : public AnalysisSheetTest {
 protected:
  void SetUp() override {
    AnalysisSheetTest::SetUp();
    db().exec("INSERT IGNORE INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Zavarna')");
    for (int m : {1, 2}) close("U01", 2024, m);
    unitRow("U01", period(2024, 1), workedUnitRow());
  }
};

TEST_F(AnalysisWindows, PeriodWiseSheetBuildsRebuildsAndDropsColumns) {
  frmrptCategoryAnalysis w;
  EXPECT_EQ(w.HeaderRow, 0);
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText}) << "no export before the first build";

  w.SetForm({0, "", "", "U01", period(2024, 1), period(2024, 2)});
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(w.HeaderRow, 4);
  EXPECT_EQ(s.columnCount(), 5);
  EXPECT_EQ(s.text(1, 1), "ZQ - Zavarna");
  EXPECT_EQ(s.number(10, 5), 3100);
  EXPECT_TRUE(s.isEmpty(10, 4));

  // F5 reads afresh: February's row now counts.
  QVariantMap feb = workedUnitRow();
  feb["bill_sale_copies"] = 1000;
  unitRow("U01", period(2024, 2), feb);
  QTest::keyClick(w.FBook, Qt::Key_F5);
  EXPECT_EQ(s.number(10, 5), 4100);

  // A double click drops the column from every total until the next build.
  w.FBook_DblClick(10, 3);
  EXPECT_EQ(s.columnWidth(3), 0);
  EXPECT_EQ(s.number(10, 5), 1000);
  EXPECT_NEAR(s.number(29, 5), 95.0 * 100 / 1000, 1e-9);
  QTest::keyClick(w.FBook, Qt::Key_F5);
  EXPECT_EQ(s.columnWidth(3), 2350);
  EXPECT_EQ(s.number(10, 5), 4100);

  // The export writes the whole sheet; the workbook holds the figures.
  plat().clear();
  plat().acceptSuggested = true;
  QTest::keyClick(w.FBook, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "U01 Period Wise Bill Analysis");
  const ReadSheet book = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(book.values.value("A3"), "Unit Wise Bill Analysis  - U01");
  EXPECT_EQ(book.values.value("B10"), "Sale Copies");
  EXPECT_EQ(book.values.value("E10").toDouble(), 4100);
  EXPECT_EQ(book.values.value("E4"), "Total");

  // F7 prints the sheet as it stands to rps.prn in the data folder.
  plat().clear();
  QFile::remove(QDir(Config::dataFolder()).filePath("rps.prn"));
  QTest::keyClick(w.FBook, Qt::Key_F7);
  const QList<QByteArray> printed = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
  ASSERT_GE(printed.size(), 10);
  EXPECT_TRUE(printed[2].startsWith("\\D\\CUnit Wise Bill Analysis  - U01     ")) << printed[2].constData();
  EXPECT_TRUE(printed[2].endsWith("\\d\\c"));
  EXPECT_TRUE(printed[9].startsWith("3     Sale Copies")) << printed[9].constData();
  EXPECT_TRUE(printed[9].endsWith("3100.00     1000.00     4100.00")) << printed[9].constData();

  // Esc leaves the window open.
  w.show();
  QTest::keyClick(w.FBook, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(AnalysisWindows, FailedBuildShowsItsTextAndLeavesTheFrame) {
  frmrptCategoryAnalysis w;
  plat().clear();
  w.SetForm({0, "", "", "U01", "31-Feb-2024 To 29-Feb-2024", period(2024, 2)});
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("31-Feb-2024"));
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(w.HeaderRow, 4);
  EXPECT_EQ(s.text(10, 2), "Sale Copies");
  EXPECT_EQ(s.text(4, 3), "Total");
  EXPECT_EQ(s.number(10, 3), 0);
}

TEST_F(AnalysisWindows, CategoryWiseSheetHasNoShowOrPrintAndRebuildsOnF5) {
  userUnit("U01", 1);
  frmrptBillWiseCategoryAnalysis w;
  w.SetForm({1, "", QDate(2024, 1, 1), QDate(2024, 1, 31), period(2024, 1)});
  EXPECT_FALSE(w.CmShow->isVisible());
  EXPECT_FALSE(w.CmPrint->isVisible());
  const ReportSheet& s = w.FBook->sheet();
  const int T = s.columnCount();
  EXPECT_EQ(s.text(4, 3), "U01");
  EXPECT_EQ(s.rawText(29, 3), "3%");
  EXPECT_EQ(s.number(22, T), 4048);
  plat().clear();
  QTest::keyClick(w.FBook, Qt::Key_F7);
  EXPECT_TRUE(plat().messages.empty());
  db().exec("UPDATE circ_unit_bill_analysis SET bill_sale_copies = 3000");
  QTest::keyClick(w.FBook, Qt::Key_F5);
  EXPECT_EQ(s.number(10, T), 3000);
}

}  // namespace

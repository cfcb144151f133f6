// The windows of the second bill analysis and of the proforma analyses offscreen: the area and
// promoter lookups, the clearing rules, the product list with its switch, Show's checks and
// hand-overs, the sheet windows' keys, their export (the live totals read back) and print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "billing/BillAnalysisSheetFixture.h"
#include "billing/ProformaAnalysisSheetFixture.h"
#include "billing/ui/BillAnalysisParamForms.h"
#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "support/LookupAnswer.h"
#include "support/PrnLines.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

// Finds the windows a Show button opened, since Show hands none back to the test. Hidden windows
// are found too, and so are windows of classes derived from W. The order of the result is not
// defined, so a caller expecting several must sort or look for properties they share.
template <class W>
QList<W*> windowsOf() {
  QList<W*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<W*>(w)) out << s;
  return out;
}

// Deletes the sheet windows at once instead of posting a deferred delete, so the next test's
// windowsOf() starts from none. It belongs in TearDown: sheets that a test keeps on its stack are
// destroyed by then, and deleting one of those would be an error.
void closeSheets() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<MeasureSheetForm*>(w)) delete w;
}

// Show refused with `message` alone.
void showRefused(RecordingPlatform& plat, AnalysisParamsForm& w, const QString& message) {
  // Forgets earlier messages, so the comparison below means exactly one message, caused by this
  // click.
  plat.clear();
  w.CmShow->click();
  EXPECT_EQ(plat.texts(), QStringList{message});
}

// Serves the windows of the second bill analysis, with two products, two area groups and closed
// months of two units for the lookups to offer.
class AnalysisWindowsII : public AnalysisSheetTest {
 protected:
  void SetUp() override {
    AnalysisSheetTest::SetUp();
    // IGNORE keeps a product row that the base fixture may have added already.
    db().exec("INSERT IGNORE INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
              " ('ZAV', 'Zavarna', 1, 0), ('ZAW', 'Weekly', 1, 0)");
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AR000001', 'CITY'), ('AR000002', 'RURAL')");
    userUnit("U01", 1);
    userUnit("U02", 2);
    // U01 closes January and February and U02 just March, so the periods a lookup offers depend on
    // the unit.
    for (int m : {1, 2}) close("U01", 2024, m);
    close("U02", 2024, 3);
  }
  // Sheets opened by Show outlive the test body, so they are removed here, before the base fixture
  // goes.
  void TearDown() override {
    closeSheets();
    AnalysisSheetTest::TearDown();
  }
  // Passes this fixture's platform on; the check itself is a free function because the proforma
  // tests, on another fixture, use it as well.
  void showAndExpect(AnalysisParamsForm& w, const QString& message) { showRefused(plat(), w, message); }
};

// Follows one request through the period-wise window: lookups, the refusal without a member, the
// hand-over to the sheet, then the sheet's double click, F5, F11 and F7.
TEST_F(AnalysisWindowsII, PeriodWiseAreaHandOverAndSheet) {
  // Two months of one area group, with figures chosen for easy averages: sale copies 300 and 100
  // give 200, and 100 to collect in January against 40 collected in February gives the -30 checked
  // below.
  areaRow("U01", "AR000002", period(2024, 1), {{"bill_days", 31}, {"bill_avg_sale_copies", 300}, {"bill_collectable", 100}});
  areaRow("U01", "AR000002", period(2024, 2), {{"bill_days", 29}, {"bill_avg_sale_copies", 100}, {"bill_collection", 40}});
  frmPeriodWiseBillAnalysisII w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Period Wise Bill Analysis");
  EXPECT_EQ(w.CbCategory->count(), 3);
  EXPECT_EQ(w.CbCategory->itemText(2), "Area");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  pressF1(w.TxPeriod, "01-Jan");
  pressF1(w.TxBillPeriod2, "01-Feb");
  // Here the category is chosen after the periods and they survive it, as the refusal asks for the
  // member and not for a period. The category-wise window behaves differently and empties its
  // period.
  w.CbCategory->setCurrentIndex(2);
  showAndExpect(w, frmPeriodWiseBillAnalysisII::kNoMember);
  // Every area group, whatever the unit.
  const ShownLookup areas = pressF1(w.TxSubCategoryCode, "RURAL");
  EXPECT_EQ(areas.title, "Area Master");
  EXPECT_EQ(areas.headers.mid(0, 2), QStringList({"Area Code", "Area Name"}));
  // Both groups are offered although just RURAL has analysis rows.
  EXPECT_EQ(areas.rows.size(), 2);
  EXPECT_EQ(w.TxSubCategoryCode->text(), "AR000002");
  EXPECT_EQ(w.TxSubCategoryName->text(), "RURAL");
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().lastText().toStdString();
  // The sheet is a top-level window of its own, so it has to be searched for.
  const QList<frmrptCategoryAnalysisII*> sheets = windowsOf<frmrptCategoryAnalysisII>();
  ASSERT_EQ(sheets.size(), 1);
  frmrptCategoryAnalysisII& sheet = *sheets[0];
  EXPECT_EQ(sheet.params().category, 2);
  EXPECT_EQ(sheet.params().memberCode, "AR000002");
  const ReportSheet& s = sheet.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Area Wise Bill Analysis - RURAL - U01");
  EXPECT_EQ(s.number(7, sheet.model().lastColumn()), 200);
  EXPECT_EQ(s.number(19, sheet.model().lastColumn()), -30) << "(-100 + 40) / 2";

  // The same Show again reuses the sheet window.
  w.CmShow->click();
  EXPECT_EQ(windowsOf<frmrptCategoryAnalysisII>().size(), 1);
  // A double click drops the column from the Average, divided by the columns shown.
  sheet.FBook_DblClick(7, sheet.model().figureColumn(1));
  // With February dropped, January is divided by one column: 300 / 1.
  EXPECT_EQ(s.number(7, sheet.model().lastColumn()), 300);
  QTest::keyClick(sheet.FBook, Qt::Key_F5);
  // F5 builds the sheet afresh and brings the dropped column back, so the average is (300 + 100) /
  // 2 again.
  EXPECT_EQ(s.number(7, sheet.model().lastColumn()), 200);
  // The export proposes the caption and the working unit; the print goes to rps.prn.
  plat().clear();
  // Makes the recording platform answer the save dialog with the proposed name; without it the
  // dialog counts as cancelled.
  plat().acceptSuggested = true;
  QTest::keyClick(sheet.FBook, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Period Wise Bill Analysis U01");
  const ReadSheet book = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  // Two label columns and two months put the Average in the fifth column, E.
  EXPECT_EQ(book.values.value("E4"), "Average");
  EXPECT_TRUE(plat().texts().isEmpty());
  // Removes the print of an earlier run, so the lines read below can only come from this F7.
  QFile::remove(QDir(Config::dataFolder()).filePath("rps.prn"));
  QTest::keyClick(sheet.FBook, Qt::Key_F7);
  const QList<QByteArray> printed = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
  ASSERT_GE(printed.size(), 20);
  EXPECT_TRUE(printed[2].startsWith("\\D\\CArea Wise Bill Analysis - RURAL - U01")) << printed[2].constData();
  // The month columns are headed by their last day, 29-Feb-24 because 2024 is a leap year, with
  // the Average at the end of the line.
  EXPECT_TRUE(printed[4].endsWith("31-Jan-24   29-Feb-24     Average\\d")) << printed[4].constData();
}

// Each parameter window opens in its first box: the period-wise ones in the unit code, the
// category-wise ones in the category list.
TEST_F(AnalysisWindowsII, EachWindowOpensInItsFirstBox) {
  frmPeriodWiseBillAnalysisII periodWise;
  frmBillAnalysisII categoryWise;
  frmPeriodwiseProformaAnalysis proformaPeriods;
  frmProformaBillAnalysisII proformaCategory;
  // Pairs each window with the box it must open in; the base class pointer lets one loop handle
  // all four types.
  const std::pair<AnalysisParamsForm*, QWidget*> windows[] = {{&periodWise, periodWise.TxUnitCode},
                                                               {&categoryWise, categoryWise.CbCategory},
                                                               {&proformaPeriods, proformaPeriods.TxUnitCode},
                                                               {&proformaCategory, proformaCategory.CbCategory}};
  for (const auto& [w, first] : windows) {
    w->show();
    // Activates the window and lets the pending events run, so that the initial focus is settled
    // before it is read.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    // Asks the window for its own focus widget, not the application, so the windows shown earlier
    // and still open do not disturb the result.
    EXPECT_EQ(w->focusWidget(), first) << w->objectName().toStdString() << " opens on "
                                       << (w->focusWidget() ? w->focusWidget()->objectName().toStdString() : "nothing");
  }
}

// Follows the category-wise window through its checks and clearing rules to a sheet over all
// units, then hides a column and exports.
TEST_F(AnalysisWindowsII, CategoryWiseUnitDeleteProductsAndSheet) {
  // 90 and 30 copies average 60 over both units, and 30 once U01 is hidden.
  unitRow("U01", period(2024, 1), {{"bill_days", 31}, {"bill_avg_sale_copies", 90}});
  unitRow("U02", period(2024, 1), {{"bill_days", 31}, {"bill_avg_sale_copies", 30}});
  frmBillAnalysisII w;
  w.show();
  EXPECT_EQ(w.CbCategory->count(), 3);
  ASSERT_NE(w.Products, nullptr);
  EXPECT_EQ(w.Products->tickedProducts(), QStringList({"ZAV", "ZAW"})) << "every product starts ticked";
  // The category is checked first; the period, also missing here, is asked for only after a
  // category has been chosen.
  showAndExpect(w, frmBillAnalysisII::kNoCategory);
  // "Units" leaves the unit boxes open; Delete there takes the unit away.
  w.CbCategory->setCurrentIndex(1);
  EXPECT_TRUE(w.TxUnitCode->isEnabled());
  pressF1(w.TxUnitCode, "Unit U02");
  EXPECT_EQ(w.TxUnitCode->text(), "U02");
  // Delete in the code box must empty the name as well, or the window would show the name of a
  // unit it no longer uses.
  QTest::keyClick(w.TxUnitCode, Qt::Key_Delete);
  EXPECT_TRUE(w.TxUnitCode->text().isEmpty());
  EXPECT_TRUE(w.TxUnitName->text().isEmpty());
  pressF1(w.TxUnitCode, "Unit U01");
  showAndExpect(w, frmBillAnalysisII::kNoPeriod);
  pressF1(w.TxPeriod, "01-Jan");
  // A category chosen afterwards empties the unit and the period.
  w.CbCategory->setCurrentIndex(2);
  EXPECT_TRUE(w.TxUnitCode->text().isEmpty());
  EXPECT_TRUE(w.TxPeriod->text().isEmpty());
  // Back to the units, this time with the unit box left empty, which asks for all of them.
  w.CbCategory->setCurrentIndex(1);
  pressF1(w.TxPeriod, "01-Jan");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(windowsOf<frmrptBillWiseCategoryAnalysisII>().size(), 1);
  frmrptBillWiseCategoryAnalysisII& sheet = *windowsOf<frmrptBillWiseCategoryAnalysisII>()[0];
  // The empty unit is handed on as it stands, and the sheet then has a column for U01 and one for
  // U02.
  EXPECT_TRUE(sheet.params().unit.isEmpty());
  EXPECT_EQ(sheet.params().from, QDate(2024, 1, 1));
  // The sheet window takes its commands from keys here, so these two buttons stay hidden.
  EXPECT_FALSE(sheet.CmShow->isVisible());
  EXPECT_FALSE(sheet.CmPrint->isVisible());
  const ReportSheet& s = sheet.FBook->sheet();
  EXPECT_EQ(s.text(4, sheet.model().lastColumn()), "Average");
  EXPECT_EQ(s.number(7, sheet.model().lastColumn()), 60);
  // Column 0 is U01 with its 90 copies.
  sheet.FBook_DblClick(9, sheet.model().figureColumn(0));
  EXPECT_EQ(s.number(7, sheet.model().lastColumn()), 30) << "the unit hidden drops out, and so does its place in the divisor";
  plat().clear();
  plat().acceptSuggested = true;
  QTest::keyClick(sheet.FBook, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  // The proposed name ends in the working unit although the report itself has no unit.
  EXPECT_EQ(plat().saveCalls[0].suggested, "BillWise Category Report U01");
}

// Serves the proforma windows on the closed weeks of the proforma fixture: three of U01 and one of
// U02.
class ProformaWindows : public ProformaSheetTest {
 protected:
  void SetUp() override {
    ProformaSheetTest::SetUp();
    userUnit("U01", 1);
    userUnit("U02", 2);
  }
  void TearDown() override {
    closeSheets();
    ProformaSheetTest::TearDown();
  }
  // Reads the mark column as text for the first `rows` rows: "0" is a chosen row, "1" one that is
  // not, and "-" a row whose cell has no item yet, as the spare rows are at load.
  static QStringList marks(const ProductTickGrid* g, int rows) {
    QStringList out;
    for (int r = 0; r < rows; ++r) out << (g->GrProduct->item(r, ProductTickGrid::kMark) ? g->GrProduct->item(r, 2)->text() : "-");
    return out;
  }
};

// Covers the product list and its switch, the refusal without products, and the rule that each
// Show opens a new report window.
TEST_F(ProformaWindows, ProductListSwitchChecksAndAReportPerRequest) {
  frmProformaBillAnalysisII w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Category Wise Bill Analysis");
  ASSERT_NE(w.Products, nullptr);
  ASSERT_NE(w.CmSwitch, nullptr);
  QTableWidget* grid = w.Products->GrProduct;
  // Two proforma products are listed, QL and WKLY, so 14 of the 16 rows are spare; ZAV is not
  // billed by proforma and does not appear.
  EXPECT_EQ(grid->rowCount(), 16);
  EXPECT_EQ(grid->item(0, 0)->text(), "QL");
  EXPECT_EQ(grid->item(1, 0)->text(), "WKLY");
  EXPECT_EQ(marks(w.Products, 3), QStringList({"0", "0", "-"})) << "every proforma product chosen at load";
  EXPECT_FALSE(w.Products->ImgStatus[1]->pixmap().isNull());
  // The switch: on (every row chosen, spare rows too), off (none), on again.
  w.CmSwitch->click();
  // The first click chooses all rows even though both products were chosen already; it does not
  // simply reverse the marks. The visible change is in the spare row, from "-" to "0".
  EXPECT_EQ(marks(w.Products, 3), QStringList({"0", "0", "0"}));
  w.CmSwitch->click();
  EXPECT_EQ(marks(w.Products, 3), QStringList({"1", "1", "1"}));
  w.CbCategory->setCurrentIndex(1);
  pressF1(w.TxPeriod, "01-Jul");
  plat().clear();
  // Category and period are filled in by now, so the missing products are the one thing left to
  // refuse.
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, AnalysisParamsForm::kNoProducts);
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(windowsOf<frmrptProformaBillWiseCategoryAnalysisII>().isEmpty());
  w.CmSwitch->click();
  EXPECT_EQ(marks(w.Products, 3), QStringList({"0", "0", "0"}));
  // A double click toggles its row; a spare row's stays.
  w.Products->toggleRow(0);
  // Row 5 is spare and keeps its "0", while row 0, QL, goes to "1".
  w.Products->toggleRow(5);
  EXPECT_EQ(marks(w.Products, 6), QStringList({"1", "0", "0", "0", "0", "0"}));

  // The periods of every unit, each closing date once.
  EXPECT_EQ(pressF1(w.TxPeriod, "08-Jul").rows.size(), 4);
  // The lookup also sets the start date behind the period box, here 8 July.
  EXPECT_EQ(w.DTFrom, weekStart(2));
  plat().clear();
  // The first request has QL switched off; the second, after the toggle, has both products. The
  // spare rows are marked as chosen too but add no code to either list.
  w.CmShow->click();
  w.Products->toggleRow(0);
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().lastText().toStdString();
  const QList<frmrptProformaBillWiseCategoryAnalysisII*> reports = windowsOf<frmrptProformaBillWiseCategoryAnalysisII>();
  ASSERT_EQ(reports.size(), 2) << "a window of its own for each request";
  QStringList lists;
  for (const auto* r : reports) lists << r->params().products.join(",");
  // Sorted because the order in which top-level windows are listed is not defined.
  lists.sort();
  EXPECT_EQ(lists, QStringList({"QL,WKLY", "WKLY"})) << "the products handed on as codes";
  // Either window may be the first in the list; both were asked for the same week.
  EXPECT_EQ(reports[0]->params().period, week(2));
}

// Works on the report window directly through SetForm, without a parameter window, to check its
// keys, the formulas on screen and in the workbook, and how an empty unit is filled in.
TEST_F(ProformaWindows, CategoryReportKeepsItsUnitAndExportsLiveTotals) {
  weekOneAnalyses();
  frmrptProformaBillWiseCategoryAnalysisII w;
  // Category 1 with no member and no unit, so the columns are the units: C for U01 and D for U02,
  // with the total in E.
  w.SetForm({1, "", "", weekStart(1), weekStart(1).addDays(6), week(1), {"WKLY", "QL"}});
  EXPECT_EQ(w.windowTitle(), " Categorywise Proforma Report");
  EXPECT_FALSE(w.CmPrint->isVisible());
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.formula(5, w.model().totalColumn()), "SUM(C5:D5)");
  // Clicks do nothing; Esc and F7 neither.
  w.FBook_DblClick(5, w.model().figureColumn(0));
  // The width is unchanged, so the double click has not hidden the column as it does in the bill
  // analysis sheets.
  EXPECT_EQ(s.columnWidth(w.model().figureColumn(0)), 8 * 256);
  plat().clear();
  QTest::keyClick(w.FBook, Qt::Key_F7);
  QTest::keyClick(w.FBook, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(plat().messages.empty());

  // The export: the caption proposed, the workbook's sheet named after it with grid lines, the
  // totals live with their values, and its outcome told.
  plat().acceptSuggested = true;
  QTest::keyClick(w.FBook, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, " Categorywise Proforma Report");
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, kExportDoneText);
  EXPECT_EQ(plat().messages[0].title, "Result");
  EXPECT_EQ(plat().messages[0].icon, Icon::None);
  const QString file = QDir(plat().saveCalls[0].folder).filePath(" Categorywise Proforma Report.xlsx");
  const ReadSheet book = readBack(file);
  EXPECT_EQ(book.formulas.value("E5"), "SUM(C5:D5)");
  // Sale plus scheme copies of the chosen products: U01 gives 100 + 20 for WKLY and 50 for QL, U02
  // gives 10, together 180. The 9999 of ZAV would show at once if the product list were ignored.
  EXPECT_EQ(book.values.value("E5").toDouble(), 180);
  EXPECT_EQ(book.formulas.value("E19"), "AVERAGE(C19:D19)");
  // This row is averaged where the others checked here are summed: U02 has nothing to collect and
  // stands at 100, U01 at 75, so (75 + 100) / 2 = 87.5.
  EXPECT_EQ(book.values.value("E19").toDouble(), 87.5);
  EXPECT_EQ(book.formulas.value("E27"), "SUM(C27:D27)");
  EXPECT_TRUE(book.gridLinesShown);
  // The sheet is named as the caption is, its leading blank too.
  EXPECT_TRUE(zipMember(file, "xl/workbook.xml").contains("name=\" Categorywise Proforma Report\""));
  EXPECT_FALSE(s.showGridLines()) << "the sheet on screen keeps no grid lines";
  // A save dialog cancelled writes nothing and says nothing.
  plat().clear();
  plat().acceptSuggested = false;
  // The export above wrote this very file; it has to go first, or the check after the cancelled
  // dialog would find the old one.
  QFile::remove(file);
  QTest::keyClick(w.FBook, Qt::Key_F11);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(plat().messages.empty());

  // The area groups without a unit read the working unit, which the next build shows.
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AR000001', 'CITY')");
  groupAnalysis("area", "U01", "AR000001", "WKLY", 1, {40});
  frmrptProformaBillWiseCategoryAnalysisII a;
  // Category 2 without a unit and without dates; just the period text is given.
  a.SetForm({2, "", "", {}, {}, week(1), {"WKLY"}});
  const ReportSheet& as = a.FBook->sheet();
  // The first build already shows U01's 40 copies but is still headed as a report without a unit.
  // The unit it settled on appears in the headings with the F5 below.
  EXPECT_EQ(as.text(2, 1), "CORPORATE");
  EXPECT_EQ(as.text(3, 1), "Category Wise Bill Analysis  - " + week(1));
  EXPECT_EQ(as.number(5, a.model().figureColumn(0)), 40);
  QTest::keyClick(a.FBook, Qt::Key_F5);
  // The report stores the working unit in its own parameters, which is why the second build names
  // it in both heading lines.
  EXPECT_EQ(a.params().unit, "U01");
  EXPECT_EQ(as.text(2, 1), "Unit U01");
  EXPECT_EQ(as.text(3, 1), "Category Wise Bill Analysis - U01 - " + week(1));
}

// Covers the period-wise window: which periods and promoters its lookups offer, the order of its
// checks, and the report with one column per week.
TEST_F(ProformaWindows, PeriodWiseWindowLookupsChecksAndReport) {
  promoter("U01", "P1", "Anand", "WKLY");
  promoter("U01", "P2", "Babu", "WKLY");
  promoter("U02", "Q1", "Qasim", "WKLY");
  // The last argument flags the account. P1 has two flagged accounts, P2 none, and Q1 belongs to
  // U02, so the lookup for U01 must offer P1 alone, and once.
  account("U01", "A1", "S1", "P1", "WKLY", 0, 1);
  account("U01", "A2", "S2", "P1", "QL", 0, 1);  // the same promoter again
  account("U01", "A3", "S3", "P2");               // not flagged
  account("U02", "B1", "T1", "Q1", "WKLY", 0, 1);
  // Only the second week has figures, 12 sale and 3 scheme copies, so the first and third columns
  // must come out empty.
  groupAnalysis("promoter", "U01", "P1", "WKLY", 2, {12, 3});
  frmPeriodwiseProformaAnalysis w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Period Wise Proforma Analysis");
  EXPECT_EQ(w.LbTitle->text(), "Period Wise Proforma Analysis");
  // No product and no period: the start period is asked for first.
  w.CmSwitch->click();
  // The first click chooses all rows and the second none. With products and period both missing,
  // the message below shows that the start period is checked first.
  w.CmSwitch->click();
  showRefused(plat(), w, frmPeriodwiseProformaAnalysis::kNoStart);
  const ShownLookup periods = pressF1(w.TxPeriod, "01-Jul");
  EXPECT_EQ(periods.title, "Proforma Periods");
  EXPECT_EQ(periods.headers.mid(0, 2), QStringList({"Entry Date", "Proforma Periods"}));
  // The week closed by U02 alone is not among them.
  EXPECT_EQ(periods.rows.size(), 3) << "the unit's own proforma periods";
  pressF1(w.TxBillPeriod2, "15-Jul");
  w.CbCategory->setCurrentIndex(1);
  const ShownLookup promoters = pressF1(w.TxSubCategoryCode, "Anand");
  EXPECT_EQ(promoters.rows, QStringList({"P1"})) << "the promoters of the unit's flagged accounts, once each";
  // Periods and member are set now, so the check of the products is reached, and it refuses
  // because the switch was left at none.
  showRefused(plat(), w, AnalysisParamsForm::kNoProducts);
  w.CmSwitch->click();
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().lastText().toStdString();
  ASSERT_EQ(windowsOf<frmrptPeriodwiseProformaAnalysis>().size(), 1);
  frmrptPeriodwiseProformaAnalysis& r = *windowsOf<frmrptPeriodwiseProformaAnalysis>()[0];
  EXPECT_EQ(r.windowTitle(), "Period Wise Bill Analysis");
  EXPECT_EQ(r.params().products, QStringList({"QL", "WKLY"}));
  EXPECT_FALSE(r.CmPrint->isVisible());
  EXPECT_TRUE(r.CmShow->isVisible());
  const ReportSheet& s = r.FBook->sheet();
  // The title runs from the first day of the start period to the last day of the end period: 1
  // July, and 15 July + 6 days = 21 July.
  EXPECT_EQ(s.text(3, 1), "Periodwise Bill Analysis - Anand - U01 From  01-Jul-2024 To 21-Jul-2024");
  // Column 1 is the second week: 12 + 3 = 15.
  EXPECT_EQ(s.number(5, r.model().figureColumn(1)), 15);
  // Weeks one to three fill C to E, including the two without an analysis row.
  EXPECT_EQ(s.formula(5, r.model().totalColumn()), "SUM(C5:E5)");
  EXPECT_EQ(s.number(5, r.model().totalColumn()), 15);

  // The unit box decides the promoters offered (and empties the member and periods).
  pressF1(w.TxUnitCode, "Unit U02");
  w.CbCategory->setCurrentIndex(1);
  EXPECT_EQ(pressF1(w.TxSubCategoryCode, "Qasim").rows, QStringList({"Q1"}));
}

// Covers the comparison of outstanding between two weeks, which reads the outstanding and return
// rows themselves, so a row added later must show after F5.
TEST_F(ProformaWindows, OutstandingComparisonWindow) {
  weekOneOutstanding();
  frmCategorywiseProformaAnalysis w;
  // The two weeks are passed as period texts and the product list is empty; the figures are those
  // of WKLY, the product of the context.
  w.SetForm({0, "", "", "U01", week(1), week(2), {}});
  EXPECT_EQ(w.windowTitle(), "Period Wise Bill Analysis");
  EXPECT_TRUE(w.CmPrint->isVisible()) << "shown, though it prints nothing";
  const ReportSheet& s = w.FBook->sheet();
  // Copies returned within week one: 5 on its first day, 20 on its last and 7 of another account
  // make 32. The 3 returned a day later are outside, so both ends of the week count as inside.
  EXPECT_EQ(s.number(26, w.model().figureColumn(0)), 32);
  EXPECT_EQ(s.text(4, w.model().totalColumn()), "Average");
  plat().clear();
  QTest::keyClick(w.FBook, Qt::Key_F7);
  w.CmPrint->click();
  EXPECT_TRUE(plat().messages.empty());
  // Added after the sheet was built; it stands for data that changes while the window is open.
  outstanding("A3", weekStart(2), weekStart(2).addDays(6), {{"os_closing_bal", 10}});
  QTest::keyClick(w.FBook, Qt::Key_F5);
  // The second week's column now shows the closing balance of 10, so F5 reads the tables again and
  // does not merely redraw.
  EXPECT_EQ(s.number(23, w.model().figureColumn(1)), 10);
  plat().acceptSuggested = true;
  QTest::keyClick(w.FBook, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  // The caption alone is proposed, without the working unit that the bill analysis sheets add.
  EXPECT_EQ(plat().saveCalls[0].suggested, "Period Wise Bill Analysis");
  EXPECT_EQ(plat().lastText(), kExportDoneText);
}

}  // namespace

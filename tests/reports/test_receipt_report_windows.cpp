// The receipt report windows: what they show on opening, their checks and messages, their keys,
// the units they refuse, the drill-down into the receipt for both kinds of user, and the busy
// guard that keeps a print off a running build.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <memory>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "reports/ReceiptReportsFixture.h"
#include "reports/core/ReceiptReports.h"
#include "reports/ui/ReceiptReportForms.h"
#include "support/HeldShow.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class ReceiptWindowsTest : public ReceiptReportsTest {
 protected:
  void TearDown() override {
    WindowRegistry::restore(saved_);
    ReceiptReportsTest::TearDown();
  }
  // The receipt window stands in as a window that notes the key handed to it when it opens.
  void standInReceiptWindow() {
    saved_ = WindowRegistry::registered();
    WindowRegistry::add("frmCircReceipt", [this] {
      handed_ << ctx().SelectedCode;
      return new QWidget;
    });
  }
  // The receipt window closed again, so the next drill-down opens it anew.
  static void closeReceiptWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "frmCircReceipt") t->close();
  }
  QHash<QString, WindowFactory> saved_ = WindowRegistry::registered();
  QStringList handed_;
};

void setDates(ReceiptReportForm& w, const QDate& from, const QDate& to) {
  w.DtFrom->setDate(from);
  w.DtTo->setDate(to);
}

TEST_F(ReceiptWindowsTest, TheReceiptWindowOpensWithTheWorkingUnitAndEveryProductTicked) {
  frmrptReceipt w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Receipt Report");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.TxUnitName->text(), "Test Unit");
  EXPECT_EQ(w.CbMode->currentIndex(), -1);
  EXPECT_EQ(w.CbMode->count(), 4);
  EXPECT_TRUE(w.ChSales->isChecked());
  EXPECT_FALSE(w.ChSecurity->isChecked());
  EXPECT_FALSE(w.ChkSponsor->isChecked());
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 12, 10));
  EXPECT_EQ(w.Products->tickedProducts(), QStringList({"ZAV", "WKLY"}));
  QStringList captions;
  for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport, w.CmClose}) captions << b->text();
  EXPECT_EQ(captions, QStringList({"Show - F5", "Print - F7", "Export- F11", "Close- F9"}));
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Receipt Report");

  // The year's dates: before it today, after it its last day.
  w.DtFrom->setDate(QDate(2012, 3, 1));
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 12, 10));
  w.DtTo->setDate(QDate(2013, 5, 1));
  EXPECT_EQ(w.DtTo->date(), QDate(2013, 3, 31));
}

TEST_F(ReceiptWindowsTest, InAnEarlierYearTheDateRuleLeavesTodayAlone) {
  // Working in an earlier year, today (10 Dec 2012) lies after the year's last day: a date
  // before the year becomes today and stays today, one after it the year's last day.
  ctx().FinFrom = QDate(2011, 4, 1);
  ctx().FinTo = QDate(2012, 3, 31);
  frmrptReceipt w;
  w.show();
  // The pickers open on a day before every year, which the rule makes today.
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 12, 10));
  EXPECT_EQ(w.DtTo->date(), QDate(2012, 12, 10));
  struct Case {
    bool to;  // the To date is set, else the From date
    QDate set, from, toDate;
  } cases[] = {
      {false, QDate(2011, 3, 31), QDate(2012, 12, 10), QDate(2011, 6, 1)},
      {true, QDate(2011, 3, 31), QDate(2011, 6, 1), QDate(2012, 12, 10)},
      {true, QDate(2012, 4, 1), QDate(2011, 6, 1), QDate(2012, 3, 31)},
      {false, QDate(2011, 4, 1), QDate(2011, 4, 1), QDate(2011, 6, 1)},
      {true, QDate(2012, 3, 31), QDate(2011, 6, 1), QDate(2012, 3, 31)},
  };
  for (const Case& k : cases) {
    setDates(w, QDate(2011, 6, 1), QDate(2011, 6, 1));
    (k.to ? w.DtTo : w.DtFrom)->setDate(k.set);
    const std::string what = (k.to ? "To " : "From ") + k.set.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(w.DtFrom->date().toString(Qt::ISODate), k.from.toString(Qt::ISODate)) << what;
    EXPECT_EQ(w.DtTo->date().toString(Qt::ISODate), k.toDate.toString(Qt::ISODate)) << what;
  }

  // A click on either picker runs the rule on both: the To date's today, set by the rule and
  // after the year, becomes the year's last day on a click on From.
  setDates(w, QDate(2011, 6, 1), QDate(2011, 3, 1));
  ASSERT_EQ(w.DtTo->date(), QDate(2012, 12, 10));
  QTest::mouseClick(w.DtFrom->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(w.DtFrom->date(), QDate(2011, 6, 1));
  EXPECT_EQ(w.DtTo->date(), QDate(2012, 3, 31));
}

// The receipt window lists the products of the year whose lines it reads; the summaries those of
// the installation's schema.
TEST_F(ReceiptWindowsTest, TheReceiptWindowListsTheProductsOfItsYear) {
  const QString other = extraSchema("circulation");
  db().exec("INSERT INTO " + other + ".productmaster (product_code, product_name, product_bill_cycle, product_active,"
            " product_priority) VALUES ('MAG', 'Magazine', 1, 0, 2), ('ZAV', 'Daily', 1, 0, 1),"
            " ('WKN', 'Weekend', 0, 0, 3)");
  ctx().FinDb = other;
  frmrptReceipt receipt;
  frmrptReceiptSummary summary;
  frmrptGroupwiseReceiptSummary groupwise;
  ctx().FinDb = circDb;
  EXPECT_EQ(receipt.Products->tickedProducts(), QStringList({"ZAV", "MAG"}));
  EXPECT_EQ(summary.Products->tickedProducts(), QStringList({"ZAV", "WKLY"}));
  EXPECT_EQ(groupwise.Products->tickedProducts(), QStringList({"ZAV", "WKLY"}));
}

TEST_F(ReceiptWindowsTest, BadChoicesKeepTheTitlesAndLeaveNothingToExport) {
  frmrptReceipt w;
  w.show();
  w.activateWindow();
  setDates(w, kTo, kFrom);
  w.OpSwitch->click();
  EXPECT_TRUE(w.OpSwitch->isChecked());
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty());
  plat().clear();
  w.CmShow->click();  // the product message alone
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Please Select Any of the products.   ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.reportRow(), 4);

  w.Products->toggleRow(0);
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "To date must be greater than From Date.   ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(w.focusWidget(), w.DtTo);
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Receipt Report");
  EXPECT_EQ(w.FBook->sheet().text(5, kReceiptMarkerColumn), "");
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  // A unit that is not one of the user's is refused before any query.
  setDates(w, kFrom, kTo);
  w.TxUnitCode->setText("U03");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{UnitPicker::kNotYourUnit});
  EXPECT_EQ(w.reportRow(), 4);
  // An emptied unit box names no unit to report: refused as well, not a report of zeros.
  QTest::keyClick(w.TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w.TxUnitName->text(), "");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the unit.   "});
  EXPECT_EQ(w.reportRow(), 4);
  EXPECT_EQ(w.focusWidget(), w.TxUnitCode);
}

TEST_F(ReceiptWindowsTest, ShowFiltersByTheBoxesAndExportsUnderTheWindowsName) {
  frmrptReceipt w;
  w.show();
  setDates(w, kFrom, kTo);
  QTest::keyClick(&w, Qt::Key_F5);  // the caption's key
  EXPECT_EQ(w.reportRow(), 19);
  w.CbMode->setCurrentIndex(0);
  const ShownLookup groups = pressF1(w.TxGroup, "Group One");
  EXPECT_EQ(groups.title, "Groups");
  EXPECT_EQ(groups.rows, QStringList{"G1"});
  EXPECT_EQ(w.groupCode(), "G1");
  EXPECT_EQ(w.TxGroup->text(), "Group One");
  w.CmShow->click();
  EXPECT_EQ(w.reportRow(), 12);  // the group's lines are no cash
  QTest::keyClick(w.CbMode, Qt::Key_Delete);
  EXPECT_EQ(w.CbMode->currentIndex(), -1);
  w.CmShow->click();
  EXPECT_EQ(w.reportRow(), 16);
  QTest::keyClick(w.TxGroup, Qt::Key_Delete);
  EXPECT_EQ(w.groupCode(), "");
  w.CmShow->click();
  EXPECT_EQ(w.reportRow(), 19);

  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Receipt Report U01 01-May-2012");
}

TEST_F(ReceiptWindowsTest, TheDrillDownHandsTheKeyEachKindOfUserSearchesBy) {
  standInReceiptWindow();
  frmrptReceipt w;
  w.show();
  setDates(w, kFrom, kTo);
  w.CmShow->click();
  w.drillDown(5);  // R1
  closeReceiptWindow();
  w.drillDown(11);  // the grand total: the window opens empty
  closeReceiptWindow();
  ctx().UserTypeFlag = true;
  w.CmShow->click();
  w.drillDown(6);  // R2 by its x_rec_no
  closeReceiptWindow();
  const QString x = db().scalar("SELECT x_rec_no FROM circ_receipt WHERE rec_no = 'R2'").toString();
  EXPECT_EQ(handed_.size(), 3);
  EXPECT_EQ(handed_.value(0), "MR1");
  EXPECT_EQ(handed_.value(1), "");
  EXPECT_EQ(handed_.value(2), x);
}

TEST_F(ReceiptWindowsTest, PrintWaitsForARunningBuild) {
  frmrptReceipt w;
  w.show();
  const QString file = QDir(Config::dataFolder()).filePath("rpt.prn");
  QFile::remove(file);
  {
    Hourglass h;
    w.CmPrint->click();
  }
  waitForSpoolers();
  EXPECT_FALSE(QFile::exists(file));
  w.CmPrint->click();
  waitForSpoolers();
  EXPECT_TRUE(QFile::exists(file));
}

// The receipt report, the collection summary and the on-account and post-dated general receipt
// reports walk their print with the row counter and leave it at 5: an Export after a Print with
// no Show writes the sheet. The other windows' prints leave the counter alone.
TEST_F(ReceiptWindowsTest, APrintThatWalksWithTheRowCounterLetsTheExportWriteTheSheet) {
  const struct {
    const char* window;
    bool exportsAfterPrint;
  } cases[] = {
      {"frmrptReceipt", true},           {"frmrptCollectionSummary", true},
      {"frmrptOnAccGenReceipt", true},   {"frmrptPDGenReceipt", true},
      {"frmrptReceiptSummary", false},   {"frmrptGroupwiseReceiptSummary", false},
      {"frmrptGenReceipt", false},       {"frmrptGenReceiptNew", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    std::unique_ptr<QWidget> made(WindowRegistry::create(c.window));
    auto* w = qobject_cast<ReceiptReportForm*>(made.get());
    ASSERT_NE(w, nullptr);
    w->show();
    plat().clear();
    w->CmExport->click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "}) << "nothing built, nothing printed";
    w->CmPrint->click();
    waitForSpoolers();
    EXPECT_EQ(w->reportRow(), c.exportsAfterPrint ? 5 : 4);
    plat().clear();
    plat().saveCalls.clear();
    plat().saveAnswer.clear();  // the save dialog is cancelled
    w->CmExport->click();
    EXPECT_EQ(plat().saveCalls.size(), c.exportsAfterPrint ? 1u : 0u);
    EXPECT_EQ(plat().texts(), c.exportsAfterPrint ? QStringList{} : QStringList{"No details found.   "});
  }
}

TEST_F(ReceiptWindowsTest, TheSummaryWindows) {
  frmrptReceiptSummary s;
  s.show();
  EXPECT_EQ(s.windowTitle(), "Receipt Summary Report");
  setDates(s, kFrom, kTo);
  QTest::keyClick(s.DtFrom, Qt::Key_F5);
  EXPECT_EQ(s.reportRow(), 8);
  EXPECT_EQ(s.FBook->sheet().text(5, 2), "Unit One");

  frmrptGroupwiseReceiptSummary g;
  g.show();
  EXPECT_EQ(g.TxUnitCode->text(), "U01");
  EXPECT_EQ(g.CbCategory->currentIndex(), -1);
  EXPECT_FALSE(g.ChStall->isChecked());
  setDates(g, kFrom, kTo);
  QTest::keyClick(g.TxCategoryCode, Qt::Key_F1);  // no category: no lookup
  EXPECT_EQ(g.TxCategoryCode->text(), "");
  g.CbCategory->setCurrentIndex(0);
  const ShownLookup shown = pressF1(g.TxCategoryCode, "Anil");
  EXPECT_EQ(shown.title, "Field Promoter");
  EXPECT_EQ(shown.rows, QStringList({"P2", "P3", "P1"}));  // by name
  EXPECT_EQ(g.TxCategoryCode->text(), "P2");
  EXPECT_EQ(g.TxCategoryName->text(), "  Anil");
  g.CmShow->click();
  EXPECT_EQ(g.reportRow(), 10);  // the unit, Anil, the sub total, two separators, the grand total
  EXPECT_EQ(g.FBook->sheet().text(6, 2), "Anil");
  QTest::keyClick(g.TxUnitCode, Qt::Key_Delete);  // every unit of the user
  g.CmShow->click();
  EXPECT_EQ(g.FBook->sheet().text(9, 2), "Unit Two");
  QTest::keyClick(g.TxCategoryCode, Qt::Key_Delete);
  EXPECT_EQ(g.TxCategoryName->text(), "");
  plat().clear();
  plat().acceptSuggested = true;
  QTest::keyClick(g.DtTo, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Receipt Summary Report  01-May-2012");
  QTest::keyClick(g.DtFrom, Qt::Key_F9);
  EXPECT_FALSE(g.isVisible());
}

// A code chosen under one category and left in the box when the category changes names nothing
// of the other: it is refused, where it found nothing and showed zeros for a period that holds
// 420.50 in U01. The emptied box reports every group again.
TEST_F(ReceiptWindowsTest, TheGroupwiseSummaryRefusesACodeOfTheOtherCategory) {
  frmrptGroupwiseReceiptSummary g;
  g.show();
  setDates(g, kFrom, kTo);
  struct Case {
    int pickedUnder, shownUnder;
    const char* typed;  // the lookup row picked
    const char* grandTotal;
  };
  const Case cases[] = {{0, 1, "Anil", "Grand Total||120.00|300.50|420.50|gtot"},
                        {1, 0, "South", "Grand Total||120.00|300.50|420.50|gtot"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g.CbCategory->setCurrentIndex(c.pickedUnder);
    pressF1(g.TxCategoryCode, c.typed);
    ASSERT_FALSE(g.TxCategoryCode->text().isEmpty());
    g.CbCategory->setCurrentIndex(c.shownUnder);
    plat().clear();
    g.CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{frmrptGroupwiseReceiptSummary::kCodeOfOtherCategoryText});
    EXPECT_EQ(g.reportRow(), 4);
    EXPECT_EQ(g.focusWidget(), g.TxCategoryCode);
    QTest::keyClick(g.TxCategoryCode, Qt::Key_Delete);
    plat().clear();
    g.CmShow->click();
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_EQ(sheetRows(g.FBook->sheet(), g.reportRow(), g.reportRow(), 6), QStringList{c.grandTotal});
  }
  // A code chosen under the category shown narrows the summary.
  pressF1(g.TxCategoryCode, "Anil");
  g.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(sheetRows(g.FBook->sheet(), g.reportRow(), g.reportRow(), 6),
            QStringList{"Grand Total||0.00|50.00|50.00|gtot"});
}

// A code chosen with F1 under the category shown is of that category, also when the other
// category has a code of the same text: area group P2 chosen after promoter P2 narrows the
// summary to its areas' agents with no message.
TEST_F(ReceiptWindowsTest, TheGroupwiseSummaryTakesACodePickedAgainUnderTheOtherCategory) {
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('P2', 'Same Code')");
  db().exec("UPDATE circ_area SET area_master_area = 'P2' WHERE area_code = 'AR2'");
  frmrptGroupwiseReceiptSummary g;
  g.show();
  setDates(g, kFrom, kTo);
  g.CbCategory->setCurrentIndex(0);
  pressF1(g.TxCategoryCode, "Anil");
  ASSERT_EQ(g.TxCategoryCode->text(), "P2");
  g.CbCategory->setCurrentIndex(1);
  pressF1(g.TxCategoryCode, "Same Code");
  ASSERT_EQ(g.TxCategoryCode->text(), "P2");
  plat().clear();
  g.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(sheetRows(g.FBook->sheet(), g.reportRow(), g.reportRow(), 6),
            QStringList{"Grand Total||0.00|50.00|50.00|gtot"});
}

TEST_F(ReceiptWindowsTest, TheCollectionSummaryShowsOnTheKeyItsCaptionNames) {
  frmrptCollectionSummary w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Collection Summary");
  EXPECT_EQ(w.Products, nullptr);
  setDates(w, kFrom, kTo);
  QTest::keyClick(w.DtFrom, Qt::Key_F5);
  EXPECT_EQ(w.reportRow(), 13);  // four circulation rows, the total, three spacers, the grand total
  w.CmShow->click();
  EXPECT_EQ(w.reportRow(), 13);
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Collection Summary Report on 01-May-2012");

  // A failure halfway shows its text and keeps the rows built; the pointer is normal again.
  db().exec("DROP TABLE circ_genreceipt");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].contains("circ_genreceipt")) << plat().texts()[0].toStdString();
  EXPECT_EQ(w.FBook->sheet().text(5, 2), "Circulation (Daily)(SALES)");
  EXPECT_EQ(w.FBook->sheet().text(9, 2), "Total");
  EXPECT_FALSE(hourglassShown());
  // The rows built stand as the report: the total and its two spacers, then the failure.
  EXPECT_EQ(w.reportRow(), 11);
  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  EXPECT_EQ(plat().saveCalls.size(), 1u);

  db().exec("DROP TABLE " + qualified(masterDb, "circ_receipt"));
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].contains(masterDb + ".circ_receipt"));
  EXPECT_EQ(w.reportRow(), 4);
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
}

// The collection summary sums the unit's receipts of the period on the worker: while another
// workstation holds the receipts, the window's timer keeps firing and the bar shows; Cancel, Esc
// or closing the window stops the reading with no word and no row written; let go, the same
// Show writes the same summary.
TEST_F(ReceiptWindowsTest, TheCollectionSummaryIsReadOnAWorkerAndAStopWritesNoRow) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    QPointer<ReceiptReportForm> w = qobject_cast<ReceiptReportForm*>(WindowRegistry::open("frmrptCollectionSummary"));
    ASSERT_NE(w, nullptr);
    setDates(*w, kFrom, kTo);
    plat().clear();
    w->CmShow->click();
    ASSERT_EQ(w->reportRow(), 13) << plat().texts().join('|').toStdString();
    const QStringList shown = sheetRows(w->FBook->sheet(), 5, 13, 5);
    if (stopHeldShow(db(), plat(), w.data(), [&] { w->CmShow->click(); }, circDb, "circ_receipt", stop)) continue;
    EXPECT_EQ(w->reportRow(), 4);
    EXPECT_EQ(w->FBook->sheet().text(5, 2), "");
    plat().clear();
    w->CmExport->click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

    plat().clear();
    w->CmShow->click();
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(w->reportRow(), 13);
    EXPECT_EQ(sheetRows(w->FBook->sheet(), 5, 13, 5), shown);
    delete w;
  }
}

}  // namespace

namespace {

// With more products than pictures a summary window's switch goes off again after crossing them
// all; the receipt window's stays on, as every switch does beside a short list.
TEST_F(ReceiptWindowsTest, TheSwitchGoesOffBesideALongListInTheSummaries) {
  {
    frmrptReceiptSummary shortList;
    shortList.show();
    shortList.OpSwitch->click();
    EXPECT_TRUE(shortList.OpSwitch->isChecked());
    EXPECT_TRUE(shortList.Products->tickedProducts().isEmpty());
  }
  for (int i = 1; i <= 14; ++i)
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority) VALUES (?, ?, 1, 0, ?)",
              {QString("P%1").arg(i), QString("Periodical %1").arg(i), 10 + i});
  frmrptReceiptSummary summary;
  frmrptGroupwiseReceiptSummary groupwise;
  frmrptReceipt receipt;
  for (ReceiptReportForm* w : std::initializer_list<ReceiptReportForm*>{&summary, &groupwise, &receipt}) {
    w->show();
    EXPECT_EQ(w->Products->tickedProducts().size(), 16);
    w->OpSwitch->click();
    EXPECT_TRUE(w->Products->tickedProducts().isEmpty());
    EXPECT_EQ(w->OpSwitch->isChecked(), w == &receipt) << w->objectName().toStdString();
  }
}

}  // namespace

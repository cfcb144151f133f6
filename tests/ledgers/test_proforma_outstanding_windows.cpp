#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "common/ui/ReportSheetView.h"
#include "ledgers/ProformaOutstandingFixture.h"
#include "ledgers/core/ProformaOutstandingSheets.h"
#include "ledgers/ui/ProformaOutstandingForms.h"
#include "support/LookupAnswer.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

namespace I = OutstandingIICol;
namespace P = ProformaCol;
namespace M = MonthlyCol;
namespace Pe = PeriodicalsSheetCol;
// The monthly sheet's columns after the bill dates of its test (1, 8 and 15 January 2013).
const MonthlySheetSpec::After kMonth = [] {
  MonthlySheetSpec spec;
  spec.billDates = {QDate(2013, 1, 1), QDate(2013, 1, 8), QDate(2013, 1, 15)};
  return spec.after();
}();
// A cell's reference as the exported workbook names it ("J12").
QString cellName(int column, int row) { return ReportSheet::columnName(column) + QString::number(row); }

QString shown(const ReportSheet& s, int r, int first, int last) {
  QStringList cells;
  for (int c = first; c <= last; ++c) cells << s.text(r, c);
  return cells.join('|');
}

// Show, answered without a message; the first sheet current.
ReportSheet& showQuietly(ProformaOutstandingForm& w, RecordingPlatform& p) {
  p.clear();
  w.CmShow->click();
  EXPECT_TRUE(p.texts().isEmpty()) << p.texts().join(";").toStdString();
  w.book().setCurrentSheet(0);
  return w.book();
}

// The window set to the week of 1 January 2013 (as the period lookup sets it).
template <class W>
void firstWeek(W& w, const QString& period = "01-Jan-2013 To 07-Jan-2013") {
  w.TxPeriod->setText(period);
  w.DTFrom->setDate(QDate(2013, 1, 1));
  w.DTTo->setDate(QDate(2013, 1, 7));
}

TEST_F(ProformaOutstandingTest, OutstandingIIByPromoterWithLiveCollectableAndBothSheetsExported) {
  fillWeeks();
  frmrptProformaOutStandingII w;
  w.show();
  const ReportSheet& s = w.book();
  EXPECT_EQ(w.windowTitle(), "Proforma Out Standing Report II");
  EXPECT_EQ(s.text(3, 1), "Proforma Outstanding Report ");
  EXPECT_EQ(s.text(4, I::Opening), "");
  firstWeek(w);
  w.CbCategory->setCurrentIndex(0);
  ReportSheet& b = showQuietly(w, plat());
  EXPECT_EQ(b.sheetName(0), "Proforma Outstanding ");
  EXPECT_EQ(b.text(3, 1), "Proforma Outstanding Report from 01-Jan-2013 To 07-Jan-2013 'QL','WKLY'");
  EXPECT_EQ(shown(b, 4, I::Opening, I::Count),
            "01-01-13|31-12-12|31-12-12|31-12-12|01-01-13|01-01-13|01-01-13|01-01-13|01-01-13|07-01-13");
  // Babu's group first (by priority), serial numbers running on, a separator before and after
  // each "Sub Total".
  QStringList rows;
  for (int r = 6; r <= 17; ++r) rows << shown(b, r, I::Serial, I::Count);
  EXPECT_EQ(rows, (QStringList{
                      "P2 - Babu||||||||||||",
                      "1|A2|Biju,Pala|200|0||300|2|30|270|0|0|470",
                      "||||||||||||",
                      "||Sub Total|200|0|0|300|2|30|270|0|0|470",
                      "||||||||||||",
                      "P1 - Anil||||||||||||",
                      "2|A1|Anu,Pala|110|10||550|6|120|430|55|21|590",
                      "3|A3|Cini,Pala|0|0||100|0|0|100|100|0|0",
                      "||||||||||||",
                      // Collectable totals the stored figures (495 + 100), not the formulas.
                      "||Sub Total|110|10|0|650|6|120|595|155|21|590",
                      "||||||||||||",
                      "||Grand Total|310|10|0|950|8|150|865|155|21|1060",
                  }));
  EXPECT_EQ(b.formula(12, I::Collectable), cellName(I::SaleAmount, 12) + "-" + cellName(I::ReturnAmount, 12));
  EXPECT_EQ(b.columnCount(), I::Count);
  b.setCurrentSheet(1);
  EXPECT_EQ(b.text(3, 1), "Proforma Outstanding Report from 01-Jan-2013 To 07-Jan-2013 'QL','WKLY'");
  EXPECT_EQ(shown(b, 6, I::Name, I::Count), "P2 - Babu|200|0|0|300|2|30|270|0|0|470");
  EXPECT_EQ(shown(b, 7, I::Name, I::Count), "P1 - Anil|110|10|0|650|6|120|595|155|21|590");
  EXPECT_EQ(shown(b, 8, I::Serial, I::Count), "||||||||||||");
  EXPECT_EQ(shown(b, 9, I::Name, I::Opening), "Grand Total|310");

  // Both sheets in one workbook, the formula live with its value.
  plat().saveAnswer = tmp.filePath("os2");
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"Export Complete."});
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Proforma Outstanding Summary");
  const ReadSheet detail = readBack(tmp.filePath("os2.xlsx"), 1);
  const ReadSheet summary = readBack(tmp.filePath("os2.xlsx"), 2);
  EXPECT_EQ(detail.formulas.value(cellName(I::Collectable, 12)),
            cellName(I::SaleAmount, 12) + "-" + cellName(I::ReturnAmount, 12));
  EXPECT_EQ(detail.values.value(cellName(I::Collectable, 12)), "430");
  EXPECT_EQ(detail.values.value(cellName(I::Code, 12)), "A1");
  EXPECT_EQ(summary.values.value(cellName(I::Name, 7)), "P1 - Anil");
  // The sheets keep their names as the report gives them, the trailing blank too.
  EXPECT_TRUE(zipMember(tmp.filePath("os2.xlsx"), "xl/workbook.xml").contains("name=\"Proforma Outstanding \""));
  EXPECT_EQ(summary.values.value(cellName(I::Name, 9)), "Grand Total");

  // No category: one "Sub Total" repeating the grand total; an empty week: the zero rows alone.
  w.CbCategory->setCurrentIndex(-1);
  w.CmShow->click();
  b.setCurrentSheet(0);
  EXPECT_EQ(QStringList({b.text(6, I::Code), b.text(8, I::Code), b.text(10, I::Name), b.text(12, I::Name),
                         b.text(12, I::Closing)}),
            QStringList({"A1", "A3", "Sub Total", "Grand Total", "1060"}));
  firstWeek(w, "01-Feb-2013 To 07-Feb-2013");
  w.DTFrom->setDate(QDate(2013, 2, 1));
  w.DTTo->setDate(QDate(2013, 2, 7));
  w.CbCategory->setCurrentIndex(0);
  w.CmShow->click();
  b.setCurrentSheet(0);
  EXPECT_EQ(QStringList({b.text(6, I::Serial), b.text(7, I::Name), b.text(9, I::Name), b.text(9, I::Opening)}),
            QStringList({"", "Sub Total", "Grand Total", "0"}));
  b.setCurrentSheet(1);
  EXPECT_EQ(b.text(7, I::Name), "Grand Total");
}

TEST_F(ProformaOutstandingTest, PeriodAndCodeLookupsProductPanelAndKeys) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'WKLY', 'PI', '2013-01-07', '01-Jan-2013 To 07-Jan-2013'),"
            " ('U01', 'WKLY', 'BILL', '2013-01-31', '01-Jan-2013 To 31-Jan-2013'),"
            " ('U01', 'QL', 'PI', '2013-01-14', '08-Jan-2013 To 14-Jan-2013')");
  frmrptProformaOutStanding w;
  w.show();
  // Only the working product's closed proforma periods; the choice sets both dates and lays the
  // agent sheet out for them.
  const ShownLookup periods = pressF1(w.TxPeriod, "01-Jan-2013");
  EXPECT_EQ(periods.title, "Proforma Periods");
  EXPECT_EQ(periods.headers.value(1), "Proforma Periods");
  EXPECT_EQ(periods.rows.size(), 1);
  EXPECT_EQ(w.TxPeriod->text(), "01-Jan-2013 To 07-Jan-2013");
  EXPECT_EQ(w.DTFrom->date(), d(2013, 1, 1));
  EXPECT_EQ(w.DTTo->date(), d(2013, 1, 7));
  EXPECT_EQ(shown(w.book(), 4, P::Opening, P::PrevSaleCopies), "01-01-13|25-12-12");
  QTest::keyClick(w.TxPeriod, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxPromoterCode);

  // F1 without a category does nothing; the promoters are those of the unit's stall agents.
  db().exec("UPDATE circ_agmaster SET agent_stall = 0 WHERE agent_slno IN ('SA2', 'SA4')");
  w.TxPromoterCode->setFocus();
  QTest::keyClick(w.TxPromoterCode, Qt::Key_F1);
  EXPECT_EQ(w.TxPromoterCode->text(), "");
  w.CbCategory->setCurrentIndex(0);
  const ShownLookup promoters = pressF1(w.TxPromoterCode, "Anil");
  EXPECT_EQ(promoters.title, "Field Promoter");
  EXPECT_EQ(promoters.rows, QStringList{"P1"});
  EXPECT_EQ(w.TxPromoterCode->text(), "P1");
  EXPECT_EQ(w.LbPromoterName->text(), "Anil  ");
  QTest::keyClick(w.TxPromoterCode, Qt::Key_Delete);
  EXPECT_EQ(w.TxPromoterCode->text() + w.LbPromoterName->text(), "");
  w.CbCategory->setCurrentIndex(1);
  pressF1(w.TxPromoterCode, "Group Two");
  EXPECT_EQ(w.TxPromoterCode->text(), "AG2");
  QTest::keyClick(w.CbCategory, Qt::Key_Delete);
  EXPECT_EQ(w.CbCategory->currentIndex(), -1);
  EXPECT_EQ(w.TxPromoterCode->text(), "");

  // The product panel: hidden, shown and hidden again; the switch ticks all, then crosses all.
  // Shown, it covers the right-hand part of the sheet, which keeps its width.
  EXPECT_TRUE(w.Products->isHidden());
  w.resize(1000, 700);
  QApplication::processEvents();
  const QRect sheet = w.FBook->geometry();
  w.CmShowProducts->click();
  QApplication::processEvents();
  EXPECT_FALSE(w.Products->isHidden());
  EXPECT_EQ(w.FBook->geometry(), sheet);
  const QRect panel = w.Products->geometry();
  EXPECT_TRUE(sheet.contains(panel)) << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
  EXPECT_EQ(QList<int>({panel.right(), panel.top(), panel.bottom()}),
            QList<int>({sheet.right(), sheet.top(), sheet.bottom()}));
  EXPECT_LE(panel.width(), sheet.width() / 2);
  w.resize(1200, 800);
  QApplication::processEvents();
  EXPECT_EQ(w.Products->geometry().right(), w.FBook->geometry().right());
  EXPECT_EQ(w.Products->geometry().bottom(), w.FBook->geometry().bottom());
  w.CmShowProducts->click();
  EXPECT_TRUE(w.Products->isHidden());
  EXPECT_EQ(w.Products->GrProduct->rowCount(), 2);
  w.Products->toggleRow(0);
  w.CmSwitch->click();
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"QL", "WKLY"}));
  w.CmSwitch->click();
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty());
  // F5, the key Show's caption names, clicks Show.
  QSignalSpy shown(w.CmShow, &QPushButton::clicked);
  QTest::keyClick(&w, Qt::Key_F5);
  w.waitForBuild();
  EXPECT_EQ(shown.count(), 1);

  // The outstanding II window shows the name after two blanks; its promoters are those shown
  // in the targets.
  frmrptProformaOutStandingII ii;
  ii.show();
  ii.CbCategory->setCurrentIndex(0);
  pressF1(ii.TxPromoterCode, "Babu");
  EXPECT_EQ(ii.LbPromoterName->text(), "  Babu");
  ii.TxPeriod->setText("01-Jan-2013 To 07-Jan-2013");
  ii.CmShow->click();
  EXPECT_EQ(ii.book().text(3, 1), "Proforma Wise Outstanding Report [Babu]from 01-Jan-2013 To 07-Jan-2013 'QL','WKLY'");
}

TEST_F(ProformaOutstandingTest, OutstandingIIRefusesAMissingPeriodAndProducts) {
  fillWeeks();
  frmrptProformaOutStandingII w;
  w.show();
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the billing period.  "});
  // A text that is not a period sets no header date and is refused alike.
  w.TxPeriod->setText("last week");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the billing period.  "});
  EXPECT_EQ(w.book().text(4, I::Opening), "");
  firstWeek(w);
  w.Products->toggleRow(0);
  w.Products->toggleRow(1);
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the products.   "});
  EXPECT_EQ(plat().messages.back().icon, Icon::Critical);
  EXPECT_EQ(w.book().text(3, 1), "Proforma Outstanding Report ");
  EXPECT_EQ(w.book().text(6, I::Code), "");
  // Without products, the panel still lists both proforma products in code order, 16 rows.
  EXPECT_EQ(w.Products->GrProduct->rowCount(), 16);
  EXPECT_EQ(w.Products->GrProduct->item(0, 0)->text(), "QL");

  // A failing reading shows the server's text and leaves the sheets cleared.
  w.Products->toggleRow(0);
  showQuietly(w, plat());
  EXPECT_EQ(w.book().text(6, I::Code), "A1");  // the only agent on QL
  db().exec("RENAME TABLE circ_proforma_outstanding TO circ_proforma_outstanding_away");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("circ_proforma_outstanding")) << plat().lastText().toStdString();
  w.book().setCurrentSheet(0);
  EXPECT_EQ(w.book().lastUsedRow(), 5);
  db().exec("RENAME TABLE circ_proforma_outstanding_away TO circ_proforma_outstanding");
}

TEST_F(ProformaOutstandingTest, CollectionOfTheSixDaysAfterThePeriod) {
  fillWeeks();
  receipt("R1", "A1", "WKLY", d(2013, 1, 7), "1000");  // the period's last day: not counted
  receipt("R2", "A1", "WKLY", d(2013, 1, 8), "40");
  receipt("R3", "A1", "QL", d(2013, 1, 13), "5");
  receipt("R4", "A1", "WKLY", d(2013, 1, 14), "700");  // a week after: not counted
  receipt("R5", "A1", "WKLY", d(2013, 1, 9), "300", 1);
  receipt("R6", "A1", "ZAV", d(2013, 1, 9), "999");
  receipt("R7", "A9", "WKLY", d(2013, 1, 9), "77");  // an agent without a row
  frmrptProformaOutStanding w;
  w.show();
  firstWeek(w);
  w.CbCategory->setCurrentIndex(0);
  ReportSheet& b = showQuietly(w, plat());
  QStringList rows;
  for (int r = 6; r <= 18; ++r) rows << shown(b, r, P::Serial, P::Count);
  EXPECT_EQ(rows, (QStringList{
                      "P2 - Babu||||||||||||||||",
                      "1|A2|Biju,Pala|200|2|300|0|20|300|2|30|0|0|270||270|470",
                      // A group closed inside the report: its caption in column 2.
                      "|Sub Total||200|2|300|0|20|300|2|30|0|0|270|0||470",
                      "P1 - Anil||||||||||||||||",
                      "2|A1|Anu,Pala|110|4|550|10|44|660|6|120|55|21|495|45|450|590",
                      "3|A3|Cini,Pala|0|1|100|0|10|100|0|0|100|0|100||100|0",
                      "||Sub Total|110|5|650|10|54|760|6|120|155|21|595|45||590",
                      "||||||||||||||||",
                      "||Grand Total|310|7|950|10|74|1,060|8|150|155|21|865|45||1,060",
                      "||||||||||||||||",
                      "||Formulae Used in this Report||||||||||||||",
                      "||Short = Previous Sale Amount - Current Receipt - Current Return ||||||||||||||",
                      "||Collectable = Current Sale Amount + Previous Short||||||||||||||",
                  }));
  EXPECT_EQ(b.text(12, P::Count + 1), "");
  b.setCurrentSheet(1);
  EXPECT_EQ(b.sheetName(1), "Proforma Outstanding Summary");
  EXPECT_EQ(shown(b, 4, P::PrevSaleCopies, P::PrevShort), "25-12-12|25-12-12|25-12-12");
  EXPECT_EQ(shown(b, 5, P::PrevSaleCopies, P::PrevShort), "Sale Copy|Sale Amt|Short");
  EXPECT_EQ(QStringList({b.text(6, P::Name), b.text(7, P::Name), b.text(7, P::Collection), b.text(8, P::Name),
                         b.text(9, P::Name), b.text(9, P::Collection)}),
            QStringList({"P2 - Babu", "P1 - Anil", "45", "", "Grand Total", "45"}));

  // Two weeks: the six days after the second; A1's receipt counts once beside its two rows.
  receipt("R8", "A1", "WKLY", d(2013, 1, 16), "30");
  w.TxPeriod->setText("01-Jan-2013 To 14-Jan-2013");
  w.DTTo->setDate(d(2013, 1, 14));
  w.CbCategory->setCurrentIndex(-1);
  w.CmShow->click();
  b.setCurrentSheet(0);
  EXPECT_EQ(shown(b, 6, P::Code, P::Code) + " " + shown(b, 6, P::Collection, P::Balance), "A1 30|1,165");
}

// The collection joins an agent's receipts to its outstanding row of the working product: A6,
// who owes only QL in the week (Collectable 60) and paid 25 of it after the week, gets no
// Collection and still owes 60; A1, who owes both, collects both products' receipts.
TEST_F(ProformaOutstandingTest, NoCollectionWithoutAnOutstandingRowOfTheWorkingProduct) {
  fillWeeks();
  agent("A6", "Fini", "P2", "AR1");
  os({"QL", "A6", d(2013, 1, 1), "0", "60", "0", "60", "0", "0", "0", "60", "60", 0, 6, 0});
  receipt("R2", "A1", "WKLY", d(2013, 1, 8), "40");
  receipt("R3", "A1", "QL", d(2013, 1, 13), "5");
  receipt("R9", "A6", "QL", d(2013, 1, 9), "25");
  frmrptProformaOutStanding w;
  w.show();
  firstWeek(w);
  ReportSheet& b = showQuietly(w, plat());
  QStringList collections;
  for (int r = 6; r <= 10; ++r)
    collections << shown(b, r, P::Code, P::Name).section('|', 0, 0, QString::SectionSkipEmpty) + " " +
                       shown(b, r, P::Collectable, P::Balance);
  EXPECT_EQ(collections,
            (QStringList{"A1 495|45|450", "A2 270||270", "A3 100||100", "A6 60||60", "Sub Total 925|45|"}));
}

TEST_F(ProformaOutstandingTest, ProformaOutstandingByAreaAndPromoter) {
  fillWeeks();
  frmrptProformaOutStanding w;
  w.show();
  firstWeek(w);
  w.ChInactive->setChecked(true);
  w.CbCategory->setCurrentIndex(1);
  w.CmShow->click();
  ReportSheet& b = w.book();
  b.setCurrentSheet(0);
  QStringList rows;
  for (int r = 6; r <= 23; ++r) rows << shown(b, r, P::Serial, P::Name) + "|" + b.text(r, P::SaleAmount);
  EXPECT_EQ(rows, (QStringList{
                      "AR1 - North|||",          "Anil|||",        "1|A1|Anu,Pala|660",  "|Sub Total||660",
                      "Babu|||",                 "2|A2|Biju,Pala|300", "|Sub Total||300",  "|Group Total||960",
                      "AR2 - South|||",          "Anil|||",        "3|A3|Cini,Pala|100", "|Sub Total||100",
                      "Babu|||",                 "4|A4|Dasan,Pala|7", "||Sub Total|7",   "||Group Total|107",
                      "|||",                     "||Grand Total|1,067",
                  }));
  b.setCurrentSheet(1);
  rows.clear();
  for (int r = 6; r <= 15; ++r) rows << b.text(r, P::Name) + "|" + b.text(r, P::SaleAmount);
  EXPECT_EQ(rows, (QStringList{"AR1 - North|", "Anil|660", "Babu|300", "Group Total|960", "AR2 - South|", "Anil|100",
                               "Babu|7", "Group Total|107", "|", "Grand Total|1,067"}));
  // The area group's code narrows the report once the lookup has named it.
  w.TxPromoterCode->setText("AG2");
  w.LbPromoterName->setText("Group Two  ");
  w.CmShow->click();
  b.setCurrentSheet(0);
  EXPECT_EQ(b.text(3, 1), "Area Wise Outstanding Report [Group Two]from 01-Jan-2013 To 07-Jan-2013 'QL','WKLY'");
  EXPECT_EQ(b.text(6, P::Serial), "AR2 - South");
}

}  // namespace

namespace {

class MonthlyOutstandingTest : public ProformaOutstandingTest {
 protected:
  void SetUp() override {
    ProformaOutstandingTest::SetUp();
    fillWeeks();
    // The bill dates come back in date order, whatever order they were written in.
    db().exec("INSERT INTO circ_monthlybilldate (product_code, bill_date) VALUES ('WKLY', '2013-01-15'),"
              " ('WKLY', '2013-01-01'), ('WKLY', '2013-01-08'), ('QL', '2013-01-22'), ('WKLY', '2013-02-05')");
    // A1's row of the last bill date gives its closing balance.
    os({"QL", "A1", d(2013, 1, 15), "5", "0", "0", "10", "0", "0", "0", "10", "77", 0, 2, 0});
    receipt("R1", "A1", "WKLY", d(2013, 1, 1), "100");  // the first of the month counts
    receipt("R2", "A1", "QL", d(2013, 1, 31), "50");    // a second product too
    receipt("R3", "A1", "WKLY", d(2013, 2, 1), "999");
    receipt("R4", "A1", "WKLY", d(2013, 1, 20), "999", 1);
    receipt("R5", "A3", "WKLY", d(2013, 1, 10), "12.5");  // 12.5 % of A3's sale
  }
};

TEST_F(MonthlyOutstandingTest, ColumnsPerBillDateReceiptsPercentagesAndTotals) {
  frmrptProformaMonthlyOutStanding w;
  w.show();
  w.DtMonth->setDate(d(2013, 1, 20));
  EXPECT_EQ(w.DTFrom->date(), d(2013, 1, 1));
  EXPECT_EQ(w.DTTo->date(), d(2013, 1, 31));
  ReportSheet& b = w.book();
  b.setCurrentSheet(0);
  EXPECT_EQ(b.columnCount(), 19);
  EXPECT_EQ(shown(b, 4, M::Opening, M::FirstDate + 2), "January2013|||01-01-13|08-01-13|15-01-13");
  EXPECT_EQ(shown(b, 5, kMonth.totalCopy, kMonth.promoter),
            "Total Copy|Sale Amt|Copy|Amount|Return %|Receipt|Coll %|Cl Bal|Short|Promoter");
  // "Hide Current Month Values": the bill-date columns and Total Copy have no width.
  EXPECT_EQ(QList<int>(
                {b.columnWidth(M::FirstDate), b.columnWidth(kMonth.totalCopy), b.columnWidth(kMonth.saleAmount)}),
            
            QList<int>({0, 0, 8 * 256}));
  showQuietly(w, plat());
  b.setCurrentSheet(0);
  QStringList rows;
  for (int r = 6; r <= 15; ++r) rows << shown(b, r, M::Serial, kMonth.shortAmount);
  EXPECT_EQ(rows, (QStringList{
                      "Anil|||||||||||||||||",
                      "1|A1|Anu,Pala|110|44|1,150|44|45|2|91|1,370|6|120|7|150|12|77|1,195",
                      "2|A3|Cini,Pala|0|1|100|10|||10|100|0|0||13|13||0",
                      "Sub Total|||110|45|1,250|54|45|2|101|1,470|6|120|6|163|12|77|1,195",
                      "|||||||||||||||||",
                      "Babu|||||||||||||||||",
                      "3|A2|Biju,Pala|200|2|300|20|||20|300|2|30|10|0|||270",
                      "Sub Total|||200|2|300|20|0|0|20|300|2|30|10|0||0|270",
                      "|||||||||||||||||",
                      "Grand Total|||310|47|1,550|74|45|2|121|1,770|8|150||163||77|1,465",
                  }));
  b.setCurrentSheet(1);
  EXPECT_EQ(b.sheetName(1), "Monthly Outstanding Summary");
  EXPECT_EQ(shown(b, 6, M::Serial, kMonth.shortAmount),
            "Anil|||110|45|1,250|54|45|2|101|1,470|6|120|6|163|12|77|1,195");
  EXPECT_EQ(QStringList({b.text(7, M::Serial), b.text(8, M::Serial), b.text(9, M::Serial)}),
            QStringList({"Babu", "", "Grand Total"}));
  // The grand total's caption keeps the data rows' font; its figures are bold red.
  EXPECT_FALSE(b.style(9, M::Serial).font.bold);
  EXPECT_TRUE(b.style(9, M::Opening).font.bold);
  EXPECT_EQ(b.style(9, M::Opening).font.colour, 0xFF0000u);

  // By area group, the promoter beside each agent.
  w.CbCategory->setCurrentIndex(1);
  w.CmShow->click();
  b.setCurrentSheet(0);
  EXPECT_EQ(QStringList({b.text(6, M::Serial), b.text(7, M::Code), b.text(7, kMonth.promoter), b.text(8, M::Code),
                         b.text(8, kMonth.promoter), b.text(11, M::Serial)}),
            QStringList({"Group One", "A1", "Anil", "A2", "Babu", "Group Two"}));

  // A month without rows: the message and empty sheets.
  w.DtMonth->setDate(d(2013, 3, 1));
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  b.setCurrentSheet(0);
  EXPECT_EQ(b.lastUsedRow(), 5);
}

TEST_F(ProformaOutstandingTest, PeriodicalsPerPeriodAndPromoter) {
  fillWeeks();
  frmrptPeriodicalsOs w;
  w.show();
  ReportSheet& b = w.book();
  EXPECT_EQ(b.sheetName(0), "Unitwise Periodicals Print Order ");
  EXPECT_EQ(shown(b, 4, Pe::Serial, Pe::Count),
            "Sl No|Bill Period|Sale Copy|Return|Actual Sale|Sale Amt|Collectable|Receipt|Short|Closing Bal");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select a Category.  "});
  w.CbCategory->setCurrentIndex(0);
  firstWeek(w);
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the billing period.  "});
  w.TxPeriodTo->setText("08-Jan-2013 To 14-Jan-2013");
  w.DTTo2->setDate(d(2013, 1, 14));
  showQuietly(w, plat());
  EXPECT_EQ(b.text(3, 1), "Proforma Outstanding Report from 01-Jan-2013 To  14-Jan-2013");
  QStringList rows;
  for (int r = 5; r <= 14; ++r) rows << shown(b, r, Pe::Serial, Pe::Count);
  EXPECT_EQ(rows, (QStringList{
                      "|01-Jan-2013 -07-Jan-2013||||||||",
                      "1|Anil|55|6|49|769|779|155|21|608",
                      "2|Babu|21|2|19|307|307|0|0|484",
                      "|Total|76|8|68|1,076|1,086|155|21|1,092",
                      "|||||||||",
                      "|08-Jan-2013 -14-Jan-2013||||||||",
                      "3|Anil|45|0|45|700|700|0|0|1,230",
                      "|Total|45|0|45|700|700|0|0|1,230",
                      "|||||||||",
                      "|Grand Total|121|8|113|1,776|1,786|155|21|2,322",
                  }));
  // One promoter: the periods as rows, no headings.
  w.TxPromoter->setText("Babu");
  w.TxPromoter->setProperty("tag", "P2");
  w.CmShow->click();
  EXPECT_EQ(b.text(3, 1), "Proforma Outstanding Report [Babu] from 01-Jan-2013 To  14-Jan-2013");
  rows.clear();
  for (int r = 5; r <= 9; ++r) rows << shown(b, r, Pe::Serial, Pe::Count);
  EXPECT_EQ(rows, (QStringList{"1|01-Jan-2013 -07-Jan-2013|21|2|19|307|307|0|0|484",
                               "|Total|21|2|19|307|307|0|0|484", "|||||||||",
                               "|Grand Total|21|2|19|307|307|0|0|484", "|||||||||"}));
  // The sheet exports as it stands under the caption.
  plat().saveAnswer = tmp.filePath("Outstanding");
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"Export Complete."});
  EXPECT_EQ(plat().saveCalls.back().suggested, "Outstanding");
  EXPECT_EQ(readBack(tmp.filePath("Outstanding.xlsx"), 1).values.value(cellName(Pe::Period, 8)), "Grand Total");
}

}  // namespace

namespace {

// The monthly report narrows to the code in the box, typed by hand as well as looked up; without
// a category the box is not read.
TEST_F(MonthlyOutstandingTest, ACodeTypedInTheBoxNarrowsTheMonth) {
  frmrptProformaMonthlyOutStanding w;
  w.show();
  w.DtMonth->setDate(d(2013, 1, 20));
  struct Case {
    int category;
    QString code;
    QStringList agents;
  };
  for (const Case& c : {Case{0, "P2", {"A2"}}, Case{0, " P1 ", {"A1", "A3"}}, Case{1, "AG2", {"A3"}},
                        Case{-1, "P2", {"A1", "A3", "A2"}}}) {
    w.CbCategory->setCurrentIndex(c.category);
    w.TxPromoterCode->setText(c.code);
    ASSERT_EQ(w.LbPromoterName->text(), "");
    ReportSheet& b = showQuietly(w, plat());
    QStringList got;
    for (int r = 6; r <= b.lastUsedRow(); ++r)
      if (b.text(r, M::Code).startsWith('A')) got << b.text(r, M::Code);
    EXPECT_EQ(got, c.agents) << c.category << " " << c.code.toStdString();
  }
}

}  // namespace

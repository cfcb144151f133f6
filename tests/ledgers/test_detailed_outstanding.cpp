// The detailed outstanding: its query's filters, the grouped sheet cell by cell (an all-zero row
// left out but summed, or ending its group in the blank row's place), the layout of a report
// without rows, its printout, and the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/core/NumberFormat.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/OutstandingFixture.h"
#include "ledgers/core/DetailedOutstanding.h"
#include "ledgers/ui/DetailedOutstandingForms.h"
#include "support/LookupAnswer.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

class DetailedOutstandingTest : public OutstandingDbTest {
 protected:
  void SetUp() override {
    OutstandingDbTest::SetUp();
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code,"
              " promoter_priority) VALUES ('U01', 'P1', 'One', 'ZAV', 2), ('U01', 'P2', 'Two', 'ZAV', 1)");
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = IF(agent_code IN ('A3', 'A4'), 'P2', 'P1')");
    db().exec("UPDATE circ_agmaster SET agent_stall = IF(agent_slno = 'S3', 1, 0)");
    const QDate f = d(2012, 4, 1), t = d(2012, 4, 30);
    Os a1{"ZAV", "A1", f, t, "1000", "0", "800", "0", "0", "500"};
    a1.copies = 10;
    a1.prevBill = "1000";
    a1.returnAmount = "100";
    a1.debit = "50";
    a1.saleAmount = "900";
    a1.securityContribution = "5";
    a1.returnCopies = 20;
    a1.saleCopies = 300;
    os(a1);
    Os a2{"ZAV", "A2", f, t};  // all zero but its security contribution
    a2.securityContribution = "7";
    os(a2);
    Os a3{"ZAV", "A3", f, t, "200", "0", "100"};
    a3.copies = 5;
    a3.prevBill = "300";
    os(a3);
    Os a4{"ZAV", "A4", f, t, "50"};
    a4.copies = 1;
    os(a4);
    os({"ZAV", "A5", f, t, "70"});
    os({"ZAV", "A1", d(2012, 5, 1), d(2012, 5, 31), "999"});  // outside the range
  }
  DetailedOutstandingRequest april(DetailedCategory c = DetailedCategory::None) {
    DetailedOutstandingRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.from = d(2012, 4, 1);
    r.to = d(2012, 4, 30);
    r.category = c;
    return r;
  }
  static QStringList codes(const std::vector<DetailedRow>& rows) {
    QStringList out;
    for (const DetailedRow& r : rows) out << r.agentCode;
    return out;
  }
  // A sheet row: columns 1 to 19 blank-separated, numbers as shown.
  static QString row(const ReportSheet& s, int r) {
    QStringList out;
    namespace C = DetailedCol;
    for (int c = C::Code; c <= C::Count; ++c) {
      const bool copies = c == C::Copies || c == C::ReturnCopies || c == C::SaleCopies;
      out << (s.isNumber(r, c) ? formatSheetNumber(s.number(r, c), copies ? "0" : "0.00") : s.text(r, c));
    }
    while (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
    return out.join('|');
  }
};

}  // namespace

TEST_F(DetailedOutstandingTest, FiltersAndOrders) {
  struct Case {
    const char* name;
    std::function<void(DetailedOutstandingRequest&)> set;
    QStringList expected;
  } cases[] = {
      // The flagged agent A5 stays hidden from a user without the flag, whatever the choices.
      {"all", [](auto&) {}, {"A1", "A2", "A3", "A4"}},
      {"active", [](auto& r) { r.active = true; }, {"A1", "A2", "A3"}},
      {"inactive", [](auto& r) { r.inactive = true; }, {"A4"}},
      {"both states", [](auto& r) { r.active = r.inactive = true; }, {"A1", "A2", "A3", "A4"}},
      {"stalls", [](auto& r) { r.stall = true; }, {"A3"}},
      {"agents", [](auto& r) { r.agent = true; }, {"A1", "A2", "A4"}},
      {"flag seen ungrouped", [](auto& r) { r.seesFlagged = true; }, {"A1", "A2", "A3", "A4", "A5"}},
      // By promoter priority: P2 first.
      {"promoters", [](auto& r) { r.category = DetailedCategory::Promoter; }, {"A3", "A4", "A1", "A2"}},
      {"one promoter",
       [](auto& r) {
         r.category = DetailedCategory::Promoter;
         r.groupCode = " P2 ";
         r.narrowed = true;
       },
       {"A3", "A4"}},
      {"flag seen",
       [](auto& r) {
         r.category = DetailedCategory::Promoter;
         r.seesFlagged = true;
       },
       {"A3", "A4", "A1", "A2", "A5"}},
  };
  for (const Case& c : cases) {
    DetailedOutstandingRequest r = april();
    c.set(r);
    EXPECT_EQ(codes(readDetailedOutstanding(db(), r)), c.expected) << c.name;
  }
}

TEST_F(DetailedOutstandingTest, GroupedSheetCellByCell) {
  ReportSheet s;
  setDetailedSheet(s, "Daily", "Unit One", detailedTitle(DetailedCategory::Promoter, {}, {}), d(2012, 4, 30));
  const int last = writeDetailedOutstanding(s, readDetailedOutstanding(db(), april(DetailedCategory::Promoter)), true);
  EXPECT_EQ(last, 21);
  const QStringList expected{
      "P2 - Two|||||||||||||||pname",
      "A3|Three,Pala|5|200.00|300.00|100.00|0|0.00|0|0.00|0.00|0.00|100.00|0.00|0.00|det|200.00|0.00|0.00",
      "A4|Disabled,Pala|1|50.00|0.00|0.00|0|0.00|0|0.00|0.00|0.00|50.00|0.00|0.00|det|0.00|0.00|0.00",
      "|||||||||||||||det",
      "Sub Total||6|250.00|300.00|100.00|0|0.00|0|0.00|0.00|0.00|150.00|0.00|0.00|subtot|200.00||0.00",
      "|||||||||||||||det",
      "P1 - One|||||||||||||||pname",
      "A1|One,Pala|10|1000.00|1000.00|800.00|20|100.00|300|900.00|50.00|0.00|150.00|0.00|500.00|det|150.00|0.00|5.00",
      // A2 is all zero but ends the report: no row follows to take its place, so it stands in
      // the place of the blank row, with its values and its security contribution.
      "A2|Zero,Pala|0|0.00|0.00|0.00|0|0.00|0|0.00|0.00|0.00|0.00|0.00|0.00|det|0.00|0.00|7.00",
      "Sub Total||10|1000.00|1000.00|800.00|20|100.00|300|900.00|50.00|0.00|150.00|0.00|500.00|endtot|150.00||12.00",
      "|||||||||||||||det",
      "Grand Total||16|1250.00|1300.00|900.00|20|100.00|300|900.00|50.00|0.00|300.00|0.00|500.00||350.00||12.00",
      "",
      "Formula",
      "Collectable = (Previous Bill - Current Return + Debit Adjustment - Credit Adjustment) ",
      "Short = Collectable - Collection|||||||||||||||endtot"};
  for (int r = 6; r <= 21; ++r) EXPECT_EQ(row(s, r), expected.value(r - 6)) << "row " << r;
  EXPECT_EQ(s.text(5, DetailedCol::Copies), "30-04-12");
  EXPECT_EQ(s.columnWidth(kDetailedMarkerColumn), 0);
}

TEST_F(DetailedOutstandingTest, ReportWithoutRowsAndTheUngroupedFirstRow) {
  ReportSheet s;
  setDetailedSheet(s, "Daily", "Unit One", detailedTitle(DetailedCategory::None, {}, {}), d(2012, 4, 30));
  EXPECT_EQ(writeDetailedOutstanding(s, {}, false), 13);
  const QStringList empty{"|||||||||||||||det",
                          "Sub Total||0|0.00|0.00|0.00|0|0.00|0|0.00|0.00|0.00|0.00|0.00|0.00|endtot|0.00||0.00",
                          "|||||||||||||||det",
                          "Grand Total||0|0.00|0.00|0.00|0|0.00|0|0.00|0.00|0.00|0.00|0.00|0.00||0.00||0.00",
                          "",
                          "Formula",
                          "Collectable = (Previous Bill - Current Return + Debit Adjustment - Credit Adjustment) ",
                          "Short = Collectable - Collection|||||||||||||||endtot"};
  for (int r = 6; r <= 13; ++r) EXPECT_EQ(row(s, r), empty.value(r - 6)) << "row " << r;
  // Grouped by promoter or area, an empty result writes no group heading: the same rows 6 to 13.
  ReportSheet grouped;
  setDetailedSheet(grouped, "Daily", "Unit One", detailedTitle(DetailedCategory::Promoter, {}, {}), d(2012, 4, 30));
  EXPECT_EQ(writeDetailedOutstanding(grouped, {}, true), 13);
  for (int r = 6; r <= 13; ++r) EXPECT_EQ(row(grouped, r), empty.value(r - 6)) << "grouped row " << r;
  // Ungrouped, the first row stays even when all zero; a later all-zero row gives way to the
  // next, and one that ends the report stands in the blank row's place.
  DetailedOutstandingRequest r = april();
  r.active = true;
  std::vector<DetailedRow> rows = readDetailedOutstanding(db(), r);  // A1, A2, A3
  struct Case {
    std::vector<int> order;  // of A1, A2, A3
    QStringList markers;     // rows 6 on: the first column, or the marker where it is empty
  };
  const Case cases[] = {
      {{1, 0, 2}, {"A2", "A1", "A3", "det", "Sub Total"}},
      {{0, 1, 2}, {"A1", "A3", "det", "Sub Total"}},
      {{0, 2, 1}, {"A1", "A3", "A2", "Sub Total"}},
  };
  for (const Case& c : cases) {
    std::vector<DetailedRow> ordered;
    for (int i : c.order) ordered.push_back(rows[size_t(i)]);
    writeDetailedOutstanding(s, ordered, false);
    QStringList got;
    for (int row = 6; row < 6 + c.markers.size(); ++row) {
      const QString code = s.text(row, DetailedCol::Code);
      got << (code.isEmpty() ? s.text(row, kDetailedMarkerColumn) : code);
    }
    EXPECT_EQ(got, c.markers);
    EXPECT_EQ(s.text(6 + c.markers.size() - 2, kDetailedMarkerColumn), "det");
  }
  // Twelve rows: the final sub-total in row 19, shown ten rows below the top.
  std::vector<DetailedRow> many(12, rows[0]);
  writeDetailedOutstanding(s, many, false);
  EXPECT_EQ(s.text(19, kDetailedMarkerColumn), "endtot");
  EXPECT_EQ(s.topRow(), 9);
}

TEST_F(DetailedOutstandingTest, PrintoutPagesAfterEachGroup) {
  ReportSheet s;
  setDetailedSheet(s, "Daily", "Unit One", detailedTitle(DetailedCategory::Promoter, {}, {}), d(2012, 4, 30));
  writeDetailedOutstanding(s, readDetailedOutstanding(db(), april(DetailedCategory::Promoter)), true);
  const QStringList lines = test::prnFileLines(detailedPrintLines(s));
  ASSERT_EQ(lines.size(), 2 * 71);  // P2's page, then P1's with the final total
  EXPECT_EQ(lines[0], "\\E\\DZQ - Daily                              \\e\\d");
  EXPECT_EQ(lines[4], "\\D\\CCode    Agent Name                Copy        Op.     Prev   Recpt  Ret.      Ret.      "
                      "Sale    Amount     Total       Cl.      Sec.\\d\\c");
  EXPECT_EQ(lines[7], "\\EP2 - Two                           \\e");
  EXPECT_EQ(lines[8], "\\CA3      Three,Pala                   5      200.00  300.00  100.00     0      0.00         0"
                      "      0.00    100.00      0.00      0.00\\c");
  EXPECT_EQ(lines[11], QString(80, '-'));
  EXPECT_EQ(lines[12], "\\CSub Total                            6      250.00  300.00  100.00     0      0.00         0"
                       "      0.00    150.00      0.00      0.00\\c");
  // Header 7, heading, A3, A4, the spacer, the total block 3; two empty lines, the signature.
  EXPECT_EQ(lines[16].trimmed(), "Vedaravizur Edavedi");
  EXPECT_EQ(lines[16].size(), 80);
  // The second page: the spacer, P1's heading, A1, the spacer and the final total in "0.00" for
  // the sale copies; the grand total and the footnote are not printed.
  EXPECT_EQ(lines[71 + 7], "\\C" + QString(132, ' ') + "\\c");
  EXPECT_EQ(lines[71 + 8], "\\EP1 - One                           \\e");
  // A2, all zero, ends the report: its line is printed where the spacer would be.
  EXPECT_EQ(lines[71 + 10], "\\CA2      Zero,Pala                    0        0.00    0.00    0.00     0      0.00         0"
                            "      0.00      0.00      0.00      0.00\\c");
  EXPECT_TRUE(lines[71 + 12].contains("Sub Total") && lines[71 + 12].contains("300.00")) << lines[71 + 12].toStdString();
  EXPECT_FALSE(lines.join('\n').contains("Grand Total"));
}

TEST_F(DetailedOutstandingTest, WindowShowsByPromoterAndExportsOnlyAfterABuild) {
  auto* w = qobject_cast<frmrptPromoterwiseOutStanding*>(WindowRegistry::create("frmrptPromoterwiseOutStanding"));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Detailed Out Standing Report");
  EXPECT_EQ(w->CmExport->text(), "Export- F11");
  EXPECT_EQ(w->CbCategory->currentIndex(), -1);
  w->CmExport->click();  // nothing built yet
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please select the billing period.  "});
  EXPECT_EQ(w->rowCounter(), 5);
  plat().clear();
  w->DTFrom->setDate(d(2012, 4, 1));
  w->DTTo->setDate(d(2012, 4, 30));
  w->TxPeriod->setText("01-Apr-2012 To 30-Apr-2012");
  w->CbCategory->setCurrentIndex(0);
  pressF1(w->TxPromoterCode, "Two");
  EXPECT_EQ(w->TxPromoterCode->text(), "P2");
  EXPECT_EQ(w->LbPromoterName->text(), "Two  ");
  w->CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Promoter Wise Outstanding Report [Two] From 01-Apr-2012 To 30-Apr-2012");
  EXPECT_EQ(s.text(6, DetailedCol::Code), "P2 - Two");
  EXPECT_EQ(s.text(10, kDetailedMarkerColumn), "endtot");
  // Enter moves from the period box to the code box, and from there to Show.
  QTest::keyClick(w->TxPeriod, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->TxPromoterCode);
  QTest::keyClick(w->TxPromoterCode, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->CmShow);
  // Another category empties the code and its name.
  w->CbCategory->setCurrentIndex(1);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->LbPromoterName->text(), "");
  delete w;
  auto* two = qobject_cast<frmrptPromoterwiseOutStandingII*>(WindowRegistry::create("frmrptPromoterwiseOutStandingII"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->findChild<QCheckBox*>("ChStall"), nullptr);
  EXPECT_NE(two->findChild<QCheckBox*>("ChActive"), nullptr);
  // The second window puts the two blanks before the chosen name; the title reads it trimmed.
  two->show();
  two->CbCategory->setCurrentIndex(0);
  pressF1(two->TxPromoterCode, "Two");
  EXPECT_EQ(two->TxPromoterCode->text(), "P2");
  EXPECT_EQ(two->LbPromoterName->text(), "  Two");
  two->TxPeriod->setText("01-Apr-2012 To 30-Apr-2012");
  two->DTFrom->setDate(d(2012, 4, 1));
  two->DTTo->setDate(d(2012, 4, 30));
  two->CmShow->click();
  EXPECT_EQ(two->FBook->sheet().text(3, 1), "Promoter Wise Outstanding Report [Two] From 01-Apr-2012 To 30-Apr-2012");
  delete two;
}

TEST_F(DetailedOutstandingTest, WindowCategoryAndCodeKeys) {
  db().exec("DELETE FROM circ_area_master");
  auto* w = qobject_cast<frmrptPromoterwiseOutStanding*>(WindowRegistry::create("frmrptPromoterwiseOutStanding"));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->CmShow->text(), "Show - F5");
  EXPECT_EQ(w->CmPrint->text(), "Print - F7");
  EXPECT_EQ(w->CmClose->text(), "Close- F9");
  // An area-group lookup that finds nothing opens no list: no code, and the name holds two blanks.
  w->CbCategory->setCurrentIndex(1);
  QTest::keyClick(w->TxPromoterCode, Qt::Key_F1);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->LbPromoterName->text(), "  ");
  // Delete in the code box empties the code and the name.
  w->CbCategory->setCurrentIndex(0);
  pressF1(w->TxPromoterCode, "One");
  EXPECT_EQ(w->TxPromoterCode->text(), "P1");
  QTest::keyClick(w->TxPromoterCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->LbPromoterName->text(), "");
  // Delete in the category box clears the category, and with it the code and the name.
  pressF1(w->TxPromoterCode, "Two");
  EXPECT_EQ(w->LbPromoterName->text(), "Two  ");
  QTest::keyClick(w->CbCategory, Qt::Key_Delete);
  EXPECT_EQ(w->CbCategory->currentIndex(), -1);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->LbPromoterName->text(), "");
  // Enter in the From date goes to Show.
  w->DTFrom->setFocus();
  QTest::keyClick(w->DTFrom, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->CmShow);
  delete w;
}

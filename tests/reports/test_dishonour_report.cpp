// The dishonour cheque monitor report on hand-computed fixtures: the month columns of a period,
// the balances of each kind of payment (cash with demand drafts, cheques, cards left out; post-dated
// cheques after the share unpaid; Curr Bal limited by Net Bal), the Sub Total "%" from its sums,
// the rounding of the summary and grand totals, the groups with a leading "No Name", the
// highlight; then the window: its default period, refusals, lookups, export and print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QSignalSpy>

#include "common/core/Config.h"
#include "common/core/NumberFormat.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "reports/core/DishonourReport.h"
#include "reports/ui/frmrptDisChq.h"
#include "support/LookupAnswer.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"
#include "ChequeMonitorsFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

namespace C = DishonourCol;
// The columns of the period the fixture's reports run over (January to 15 March 2013).
const DishonourColumns kCols = DishonourColumns::of({2013, 1, 1}, {2013, 3, 15});
// A detail sheet's figure column where the summary sheet shows it.
int inSummary(int detailColumn) { return detailColumn + DishonourColumns::kSummaryShift; }

// From 1 January to 15 March 2013: months January to March (columns 12 to 14), "Cnt" 15, "Cash"
// 16 to "%" 21. The older outstanding of February (the month before March), 27 working days (the
// 10th a print holiday of the working unit; the 15th an office holiday; another unit's holiday).
//   D1: Ledger 1000, Sec 500, Cur Coll 600, 270 copies (10 a day); dishonours 100 and 50 on
//       5 January (one date), 30 on 20 February: count 2. March: cash 200, DD 50, cheque 100, card
//       70 -> Cash 250, Cheque 100; cheques 100 (April) and 50 (1 March) -> PDC 150;
//       Net 1000 - 350 - 150 = 500, Curr 600 - 350 = 250 -> "%" 41.67, then - 150 = 100.
//   D2: Ledger 300, Cur Coll 600, cash 100: Net 200, Curr 500 limited to 200, "%" 33.33.
//   D3: Ledger 1000, Cur Coll 600, cash 700: Net 300, Curr -100, "%" 0.
//   D4: Ledger 50, Cur Coll 20, no collections: Net 50, Curr 20, "%" 100; 27 copies: 1.
// Left out: D1's dishonour of 31 December and its cancelled one; D5, whose older row carries
// another product group; U02's journal; the receipts and cheques outside the rules.
class ReportTest : public ChequeMonitorsTest {
 protected:
  void SetUp() override {
    ChequeMonitorsTest::SetUp();
    unit("U02", "Other Unit", 2);
    promoter("PA", "Alpha", "IA");
    promoter("PB", "Beta", "IB");
    inspector("IA", "Insp A");
    inspector("IB", "Insp B");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('E1', 'Edition One', 'U01', 'ZAV'), ('E2', 'Edition Two', 'U01', 'ZAV'),"
              " ('E9', 'Elsewhere', 'U02', 'ZAV')");
    holiday("2013-02-10", 0);
    holiday("2013-02-15", 1);
    holiday("2013-02-11", 0, "U02");
  }

  void balancesFixture() {
    olderAgent("T1", "Name One", "PA", "IA", "E1");
    olderAgent("T2", "Name Two", "PA", "IA", "E2");
    olderAgent("T3", "Name Three", "PB", "IB", "E1");
    olderAgent("T4", "Name Four", "PB", "IB", "E2");
    olderAgent("T5", "Other Group", "PA", "IA", "E1", "CMB00009");
    monthOutstanding("D1", "2013-02-01", "2013-02-28", "1000", "500", "600", 270);
    monthOutstanding("D1", "2013-01-01", "2013-01-31", "9999", "9999", "9999", 9999);
    monthOutstanding("D2", "2013-02-01", "2013-02-28", "300", "0", "600", 54);
    monthOutstanding("D3", "2013-02-01", "2013-02-28", "1000", "100", "600", 0);
    monthOutstanding("D4", "2013-02-01", "2013-02-28", "50", "0", "20", 27);
    dishonour("D1", "T1", "2013-01-05", "100");
    dishonour("D1", "T1", "2013-01-05", "50");
    dishonour("D1", "T1", "2013-02-20", "30");
    dishonour("D1", "T1", "2012-12-31", "999");
    dishonour("D1", "T1", "2013-02-21", "999", 1);
    dishonour("D2", "T2", "2013-02-10", "200");
    dishonour("D3", "T3", "2013-03-01", "75");
    dishonour("D4", "T4", "2013-03-15", "25");
    dishonour("D4", "T4", "2013-03-14", "5");
    dishonour("D5", "T5", "2013-01-10", "40");
    dishonour("D1", "T1", "2013-01-10", "40", 0, "U02");
    receipt("D1", "T1", "2013-03-01", 0, "200");
    receipt("D1", "T1", "2013-03-02", 2, "50");
    receipt("D1", "T1", "2013-03-03", 1, "100");
    receipt("D1", "T1", "2013-03-04", 3, "70");
    receipt("D1", "T1", "2013-02-28", 0, "11");          // the month before
    receipt("D1", "T1", "2013-03-16", 0, "22");          // after the To date
    receipt("D1", "T1", "2013-03-05", 0, "33", 1);       // cancelled
    receipt("D1", "T1", "2013-03-06", 0, "44", 0, "U01", "BRV");  // another product
    receipt("D2", "T2", "2013-03-10", 0, "100");
    receipt("D3", "T3", "2013-03-11", 0, "700");
    pdc("D1", "T1", "2013-04-10", 1, "100");
    pdc("D1", "T1", "2013-03-01", 2, "50");
    pdc("D1", "T1", "2013-02-28", 1, "11");     // before the collection month
    pdc("D1", "T1", "2013-03-20", 1, "22", 1);  // already a receipt
    pdc("D1", "T1", "2013-03-21", 1, "33", 0, 1);  // cancelled
  }

  DishonourParams params(DishonourCategory c = DishonourCategory::None, const QString& code = {}) const {
    DishonourParams p;
    p.schema = circDb;
    p.unit = "U01";
    p.unitName = "Test Unit";
    p.product = "ZAV";
    p.productGroup = "CMB00004";
    p.holidayUnit = "U01";
    p.category = c;
    p.categoryCode = code;
    p.from = {2013, 1, 1};
    p.to = {2013, 3, 15};
    return p;
  }
  int run(const DishonourParams& p, const QString& categoryText = {}) {
    setDishonourSheets(detail, summary, {"Daily", "Test Unit", p.from, p.to, categoryText});
    return writeDishonourReport(detail, summary, buildDishonourReport(db(), p));
  }
  ReportSheet detail, summary;
};

}  // namespace

TEST_F(ReportTest, MonthColumnsFollowThePeriod) {
  struct Case {
    QDate from, to;
    QStringList months;
    int detailColumns, summaryColumns;
  } cases[] = {
      {{2013, 1, 15}, {2013, 3, 3}, {"Jan'13", "Feb'13", "Mar'13"}, 21, 16},
      {{2012, 1, 31}, {2012, 2, 29}, {"Jan'12", "Feb'12"}, 20, 15},
      {{2013, 2, 10}, {2013, 2, 20}, {"Feb'13"}, 19, 14},
      {{2013, 3, 1}, {2013, 2, 28}, {}, 18, 13},
      {{2012, 4, 1}, {2013, 3, 31}, {}, 30, 25},
      {{2012, 1, 1}, {2013, 3, 31}, {}, 33, 28},  // longer periods widen both sheets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
    setDishonourSheets(detail, summary, {"Daily", "Test Unit", c.from, c.to, QString()});
    EXPECT_EQ(detail.columnCount(), c.detailColumns);
    EXPECT_EQ(summary.columnCount(), c.summaryColumns);
    const int m = int(c.months.size());
    if (m > 0) {
      QStringList months;
      for (int k = 0; k < m; ++k) months << detail.text(4, C::FirstMonth + k);
      EXPECT_EQ(months, c.months);
      EXPECT_EQ(summary.text(1, inSummary(C::FirstMonth + m - 1)), c.months.back());
    }
    if (c.detailColumns <= 21) {
      const DishonourColumns cols = DishonourColumns::of(c.from, c.to);
      EXPECT_EQ(detail.text(4, cols.cnt()), "Cnt");
      EXPECT_EQ(summary.text(1, inSummary(cols.cnt())), "Cnt");
    }
  }
  EXPECT_EQ(MonthAxis::monthsBetween({2013, 3, 1}, {2013, 2, 28}), -1);
  EXPECT_EQ(detail.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(detail.text(2, 1), "Test Unit");
  EXPECT_EQ(detail.text(3, 1), "Dishonour Cheque Summary Report");
  EXPECT_EQ(summary.text(1, C::SummaryName), "Unit Code");
  setDishonourSheets(detail, summary, {"Daily", "Test Unit", {2013, 1, 1}, {2013, 1, 1}, "Inspector"});
  const DishonourColumns oneMonth = DishonourColumns::of({2013, 1, 1}, {2013, 1, 1});
  EXPECT_EQ(summary.text(1, C::SummaryName), "Inspector");
  EXPECT_EQ(summary.text(1, inSummary(oneMonth.currBal())), "Cur Bal");
  EXPECT_EQ(detail.text(4, oneMonth.currBal()), "Curr Bal");
  EXPECT_EQ(detail.columnWidth(oneMonth.percent()), 3200);
  EXPECT_EQ(summary.columnWidth(inSummary(oneMonth.percent())), 1500);
  EXPECT_EQ(dishonourReportTitle({2013, 1, 1}, {2013, 1, 1}), "Journal Entry Report on 01-Jan-2013");
  EXPECT_EQ(dishonourReportTitle({2013, 1, 1}, {2013, 3, 15}), "Journal Entry Report from 01-Jan-2013 to 15-Mar-2013");
}

TEST_F(ReportTest, BalancesOfTheCollectionMonth) {
  balancesFixture();
  const int last = run(params());
  EXPECT_EQ(last, 11);
  EXPECT_EQ(sheetRows(detail, 5, last, kCols.last()),
            (QStringList{
                "1|U01|D1|Name One|Alpha|Insp A|Edition One|1,000|500|10|600|150|30||2|250|100|150|500|100|42",
                "2|U01|D2|Name Two|Alpha|Insp A|Edition Two|300||2|600||200||1|100|||200|200|33",
                "3|U01|D3|Name Three|Beta|Insp B|Edition One|1,000|100|0|600|||75|1|700|||300|-100|",
                "4|U01|D4|Name Four|Beta|Insp B|Edition Two|50||1|20|||30|2||||50|20|100",
                "|Sub Total||||||2,350|600|13|1,820|150|230|105|6|1,050|100|150|1,050|220|12",
                "||||||||||||||||||||",
                "4|Grand Total||||||2,350|600|13|1,820|150|230|105|6|1,050|100|150|1,050|220|12",
            }));
  // "%" of an agent row is stored unrounded, taken before the post-dated cheques.
  EXPECT_NEAR(detail.number(5, kCols.percent()), 41.667, 0.001);
  EXPECT_NEAR(detail.number(6, kCols.percent()), 33.333, 0.001);
  EXPECT_EQ(sheetRows(summary, 2, 3, kCols.summaryLast()),
            (QStringList{"1|Test Unit|2,350|600|13|1,820|150|230|105|6|1,050|100|150|1,050|220|12",
                         "|Grand Total|2,350|600|13|1,820|150|230|105|6|1,050|100|150|1,050|220|12"}));
  EXPECT_EQ(detail.rowCount(), 26);
  EXPECT_EQ(detail.topRow(), 1);
  // Sub Total navy with borders, Grand Total blue, agent rows black.
  EXPECT_EQ(detail.style(9, C::Unit).font.colour, SheetColor::Navy);
  EXPECT_EQ(detail.style(9, C::Unit).borders, EdgeAll);
  EXPECT_EQ(detail.style(11, C::Unit).font.colour, 0x0000C0u);
  EXPECT_EQ(detail.style(5, C::Name).font.colour, SheetColor::Black);
  EXPECT_TRUE(summary.style(3, C::SummaryName).font.bold);
}

TEST_F(ReportTest, SubTotalPercentComesFromItsSumsAndTotalsRoundAwayFromZero) {
  olderAgent("T1", "One", "PA");
  olderAgent("T2", "Two", "PA");
  olderAgent("T3", "Three", "PB");
  olderAgent("T4", "Four", "PB");
  // Promoter PA: Curr Bal 100 and 200 of Cur Coll 600 and 400: Sub Total 300 of 1000, 30 %.
  monthOutstanding("D1", "2013-02-01", "2013-02-28", "1000", "0", "600", 0);
  monthOutstanding("D2", "2013-02-01", "2013-02-28", "1000", "0", "400", 0);
  receipt("D1", "T1", "2013-03-01", 1, "489.60");
  receipt("D2", "T2", "2013-03-01", 1, "189.60");
  // Every agent pays 10.40 cash; promoter PB's owe nothing.
  for (const char* d : {"D1", "D2", "D3", "D4"}) {
    const QString serial = QString("T") + d[1];
    dishonour(d, serial, "2013-02-02", "1");
    receipt(d, serial, "2013-03-02", 0, "10.40");
  }
  const int last = run(params(DishonourCategory::Promoter), "Promoter");
  // Rows: Alpha, D1, D2, Sub Total, Beta, D3, D4, Sub Total, blank, Grand Total.
  EXPECT_EQ(last, 14);
  EXPECT_EQ(detail.text(5, C::Serial), "Alpha");
  EXPECT_EQ(detail.text(8, C::Unit), "Sub Total");
  EXPECT_DOUBLE_EQ(detail.number(8, kCols.currBal()), 300);
  EXPECT_DOUBLE_EQ(detail.number(8, C::CurColl), 1000);
  EXPECT_DOUBLE_EQ(detail.number(8, kCols.percent()), 30);
  EXPECT_DOUBLE_EQ(summary.number(2, inSummary(kCols.percent())), 30);
  // 10.40 twice: the Sub Total keeps 20.8 (shown 21), the summary row 21, both Grand Totals 42.
  EXPECT_DOUBLE_EQ(detail.number(12, kCols.cash()), 20.8);
  EXPECT_EQ(detail.text(12, kCols.cash()), "21");
  EXPECT_DOUBLE_EQ(summary.number(3, inSummary(kCols.cash())), 21);
  EXPECT_EQ(detail.text(14, C::Serial), "4");
  EXPECT_DOUBLE_EQ(detail.number(8, kCols.cash()), 20.8);
  EXPECT_DOUBLE_EQ(summary.number(2, inSummary(kCols.cash())), 21);
  EXPECT_DOUBLE_EQ(detail.number(14, kCols.cash()), 42);
  EXPECT_DOUBLE_EQ(summary.number(4, inSummary(kCols.cash())), 42);
  EXPECT_EQ(summary.text(3, C::SummaryName), "Beta");
  EXPECT_EQ(summary.text(4, C::SummaryName), "Grand Total");
  EXPECT_EQ(summary.text(2, C::SummarySerial), "1");
  EXPECT_EQ(summary.text(3, C::SummarySerial), "2");
}

TEST_F(ReportTest, GroupsOpenWithNoNameAndTheHighlightMarksFrequentDishonours) {
  olderAgent("T1", "Unplaced", "");
  olderAgent("T2", "Placed", "PA");
  olderAgent("T3", "Frequent", "PA");
  olderAgent("T4", "Unknown Promoter", "PZ");
  dishonour("D1", "T1", "2013-01-02", "10");
  dishonour("D2", "T2", "2013-01-02", "20");
  dishonour("D3", "T3", "2013-01-02", "30");
  dishonour("D3", "T3", "2013-02-02", "30");
  dishonour("D4", "T4", "2013-03-02", "40");
  DishonourParams p = params(DishonourCategory::Promoter);
  p.threshold = 2;
  const int last = run(p, "Promoter");
  QStringList firsts;
  for (int r = 5; r <= last; ++r)
    firsts << detail.text(r, C::Serial) + "/" + detail.text(r, C::Unit) + "/" + detail.text(r, C::Code);
  EXPECT_EQ(firsts, (QStringList{"No Name//", "1/U01/D1", "/Sub Total/", "Alpha//", "1/U01/D2", "2/U01/D3",
                                 "/Sub Total/", "//", "1/U01/D4", "/Sub Total/", "//", "4/Grand Total/"}));
  // The promoter code without a promoter row heads its group with no name.
  EXPECT_EQ(detail.text(12, C::Serial), "");
  EXPECT_EQ(sheetRows(summary, 2, 5, C::SummaryName), (QStringList{"1|No Name", "2|Alpha", "3|", "|Grand Total"}));
  // D3 has two dishonour dates: its whole row is bold red; the others regular black.
  EXPECT_TRUE(detail.style(10, C::Serial).font.bold);
  EXPECT_EQ(detail.style(10, kCols.percent()).font.colour, 0xC00000u);
  EXPECT_FALSE(detail.style(9, C::Code).font.bold);
  EXPECT_EQ(detail.style(5, C::Serial).font.colour, SheetColor::Maroon);

  // With a promoter code only that promoter's agents, one group.
  const int one = run(params(DishonourCategory::Promoter, "PA"), "Promoter");
  EXPECT_EQ(sheetRows(detail, 5, one, C::Code), (QStringList{"Alpha||", "1|U01|D2", "2|U01|D3", "|Sub Total|", "||",
                                                       "2|Grand Total|"}));
}

TEST_F(ReportTest, NoDishonourLeavesTheSheetsEmpty) {
  balancesFixture();
  DishonourParams p = params();
  p.from = {2012, 6, 1};
  p.to = {2012, 6, 30};
  EXPECT_EQ(run(p), 4);
  EXPECT_EQ(detail.rowCount(), 19);
  EXPECT_EQ(detail.text(3, 1), "Journal Entry Report from 01-Jun-2012 to 30-Jun-2012");
  EXPECT_TRUE(detail.isEmpty(5, C::Serial));
  EXPECT_EQ(summary.lastUsedRow(), 1);
}

TEST_F(ReportTest, WorkingDaysAreThoseOfTheMonthBeforeTheToMonth) {
  balancesFixture();
  EXPECT_EQ(buildDishonourReport(db(), params()).workingDays, 27);
  // The To month decides, not the day of the run (10 December 2012, whose month before has 30 days).
  DishonourParams p = params();
  p.to = {2013, 2, 15};
  EXPECT_EQ(buildDishonourReport(db(), p).workingDays, 31);
  // The evening paper's: only its rows "no paper that day" count, not its Sundays (four in
  // February 2013) nor its office holidays.
  holiday("2013-02-10", 0, "U01", "BRV");
  holiday("2013-02-15", 1, "U01", "BRV");
  p = params();
  p.product = "BRV";
  EXPECT_EQ(buildDishonourReport(db(), p).workingDays, 27);
  // A February of print holidays only: "Avg Copy" shows nothing.
  for (int d = 1; d <= 28; ++d)
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'ZAV', ?, 0) ON DUPLICATE KEY UPDATE holiday_aff_rec = 0",
              {QDate(2013, 2, d)});
  const DishonourReport r = buildDishonourReport(db(), params());
  EXPECT_EQ(r.workingDays, 0);
  ASSERT_FALSE(r.agents.empty());
  EXPECT_FALSE(r.agents[0].avgCopy.has_value());
  run(params());
  EXPECT_TRUE(detail.isEmpty(5, C::AvgCopy));
  EXPECT_EQ(detail.text(5, C::LedgerBal), "1,000");
}

TEST_F(ReportTest, DefaultPeriodsAndTheirLimits) {
  EXPECT_EQ(dishonourDefaultPeriod({2012, 3, 31}, {}), (std::pair<QDate, QDate>{{2011, 10, 1}, {2012, 4, 30}}));
  EXPECT_EQ(dishonourDefaultPeriod({2012, 4, 30}, {}), (std::pair<QDate, QDate>{{2011, 11, 1}, {2012, 5, 30}}));
  EXPECT_EQ(dishonourDefaultPeriod({}, {2012, 12, 10}), (std::pair<QDate, QDate>{{2012, 6, 1}, {2012, 12, 10}}));
  EXPECT_EQ(latestAllowedTo({2012, 3, 31}), QDate(2012, 4, 30));
  EXPECT_EQ(latestAllowedTo({2012, 4, 30}), QDate(2012, 5, 31));
  EXPECT_EQ(latestAllowedTo({2012, 1, 15}), QDate(2012, 2, 29));
  EXPECT_EQ(latestAllowedTo({2012, 12, 31}), QDate(2013, 1, 31));
  EXPECT_EQ(outstandingNotGeneratedText({2011, 11, 1}, {2012, 4, 30}),
            "Outstanding of November Not yet Generated.  Please Pick a date less than or equal to30-Apr-2012");
}

TEST_F(ReportTest, WindowOpensOnTheUnitsPeriodAndShowsBothSheets) {
  plat().awaitWork = false;  // the window is watched while it builds
  balancesFixture();
  frmrptDisChq w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Dishonour Cheque Monitor");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.TxUnitName->text(), "Test Unit");
  // Outstanding up to 28 February: To a month later, From the first of the month six before.
  EXPECT_EQ(w.DtTo->date(), QDate(2013, 3, 28));
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 9, 1));
  EXPECT_EQ(w.CbCategory->currentText(), "");
  EXPECT_EQ(w.CbCategory->count(), 3);
  EXPECT_EQ(w.detailRow(), 4);

  // Export before any Show finds nothing; F5, the key Show's caption names, presses Show.
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  QSignalSpy shown(w.CmShow, &QPushButton::clicked);
  QTest::keyClick(w.DtTo, Qt::Key_F5);
  EXPECT_EQ(shown.count(), 1);
  w.waitForBuild();

  // A To date past the month after the outstanding is refused, naming the From month.
  plat().clear();
  w.DtTo->setDate({2013, 4, 1});
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 10, 1));
  w.DtFrom->setDate({2013, 1, 1});
  w.CmShow->click();
  EXPECT_FALSE(w.isBuilding());
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text,
            "Outstanding of January Not yet Generated.  Please Pick a date less than or equal to31-Mar-2013");
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.focusWidget(), w.DtTo);
  EXPECT_EQ(w.detailRow(), 4);

  plat().clear();
  w.DtTo->setDate({2013, 3, 15});
  w.DtFrom->setDate({2013, 1, 1});
  w.CmShow->click();
  EXPECT_TRUE(w.isBuilding());
  w.CmShow->click();  // refused while the build runs
  // Print is not: it writes the sheet as it stands, the head alone until the rows arrive.
  w.CmPrint->click();
  ASSERT_TRUE(w.isBuilding());
  EXPECT_EQ(prnLines(QDir(Config::dataFolder()).filePath("rpt.prn")).value(6), QByteArray(80, '-'));
  w.waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.detailRow(), 11);
  EXPECT_EQ(w.summaryRow(), 3);
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Journal Entry Report from 01-Jan-2013 to 15-Mar-2013");
  EXPECT_EQ(w.FBookSummary->sheet().text(2, C::SummaryName), "Test Unit");

  // A double click hides the column until the next Show.
  emit w.FBook->cellDoubleClicked(6, C::Promoter);
  EXPECT_TRUE(w.FBook->sheet().isColumnHidden(C::Promoter));

  // Export: the detail sheet, or with "Summary" ticked the summary sheet; the From date names it.
  plat().acceptSuggested = true;
  const QString name = "Dishonour Cheque Monitor U01 01-Jan-2013";
  w.CmExport->click();
  EXPECT_EQ(plat().saveCalls.back().suggested, name);
  EXPECT_EQ(readBackSaved(exportFolder(), name).values.value(ReportSheet::columnName(C::Code) + "5"), "D1");
  w.ChSummary->setChecked(true);
  plat().answer(true);
  w.CmExport->click();
  EXPECT_EQ(readBackSaved(exportFolder(), name).values.value(ReportSheet::columnName(C::SummaryName) + "2"),
            "Test Unit");

  w.CmShow->click();
  w.waitForBuild();
  EXPECT_FALSE(w.FBook->sheet().isColumnHidden(C::Promoter));

  // A click on the To date sets the From date again from it, the To date unchanged.
  w.DtFrom->setDate({2012, 1, 1});
  QLineEdit* toText = w.DtTo->findChild<QLineEdit*>();
  QTest::mouseClick(toText, Qt::LeftButton, {}, QPoint(3, toText->height() / 2));
  EXPECT_EQ(w.DtTo->date(), QDate(2013, 3, 15));
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 9, 1));

  // A unit emptied by Delete keeps the dates; Show then finds no outstanding.
  plat().clear();
  w.TxUnitCode->setFocus();
  QTest::keyClick(w.TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w.TxUnitCode->text(), "");
  EXPECT_EQ(w.TxUnitName->text(), "");
  EXPECT_EQ(w.DtTo->date(), QDate(2013, 3, 15));
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDailyOutstandingText});
  EXPECT_EQ(w.detailRow(), 4);
  w.CmExport->click();
  EXPECT_EQ(plat().lastText(), kNoDetailsText);
}

// The count box is read as the number its text begins with, decimals included: D1 and D4 have
// two dishonour dates, D2 and D3 one.
TEST_F(ReportTest, TheHighlightTakesTheNumberTheCountBoxBeginsWith) {
  balancesFixture();
  frmrptDisChq w;
  w.show();
  w.DtTo->setDate({2013, 3, 15});
  w.DtFrom->setDate({2013, 1, 1});
  struct Case {
    QString typed;
    QString highlighted;  // the agent codes of the bold rows
  } cases[] = {{"", ""},          {"0", ""},          {"x2", ""},          {"2", "D1 D4"},
               {" 2 dates", "D1 D4"}, {"1.5", "D1 D4"}, {"2.5", ""},     {"0.5", "D1 D2 D3 D4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    w.TxCount->setText(c.typed);
    w.CmShow->click();
    w.waitForBuild();
    QStringList bold;
    for (int r = 5; r <= 8; ++r)
      if (w.FBook->sheet().style(r, C::Serial).font.bold) bold << w.FBook->sheet().text(r, C::Code);
    EXPECT_EQ(bold.join(' '), c.highlighted);
  }
  EXPECT_DOUBLE_EQ(leadingDecimalNumber("-.5x"), -0.5);
  EXPECT_DOUBLE_EQ(leadingDecimalNumber("12."), 12);
  EXPECT_DOUBLE_EQ(leadingDecimalNumber("."), 0);
}

TEST_F(ReportTest, CategoryLookupsListTheUnitsPromotersInspectorsAndEditions) {
  frmrptDisChq w;
  w.show();
  // No category chosen: no lookup, the code emptied and two blanks for the name.
  w.TxCategoryCode->setText("XX");
  w.pickCategory();
  EXPECT_EQ(w.TxCategoryCode->text(), "");
  EXPECT_EQ(w.TxCategoryName->text(), "  ");

  struct Case {
    int index;
    QString title, search, code, name;
    QStringList rows;
  } cases[] = {
      {0, "Field Promoter", "Beta", "PB", "  Beta", {"PA", "PB"}},
      {1, "Field Inspector", "Insp A", "IA", "  Insp A", {"IA", "IB"}},
      {2, "Edition", "Edition Two", "E2", "  Edition Two", {"E1", "E2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    w.CbCategory->setCurrentIndex(c.index);
    emit w.CbCategory->activated(c.index);
    EXPECT_EQ(w.TxCategoryCode->text(), "");
    const ShownLookup shown = pressF1(w.TxCategoryCode, c.search);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.rows, c.rows);
    EXPECT_EQ(shown.widths.value(0), 0);
    EXPECT_EQ(w.TxCategoryCode->text(), c.code);
    EXPECT_EQ(w.TxCategoryName->text(), c.name);
  }
  // Typing in the code box empties the name.
  QTest::keyClicks(w.TxCategoryCode, "x");
  EXPECT_EQ(w.TxCategoryName->text(), "");
}

TEST_F(ReportTest, ThePrintoutMatchesTheExpectedFiles) {
  balancesFixture();
  frmrptDisChq w;
  w.show();
  // Before any Show: one page of the head and foot.
  w.CmPrint->click();
  QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  EXPECT_EQ(got.size(), 72);
  EXPECT_EQ(got.value(6), QByteArray(80, '-'));
  EXPECT_EQ(got.value(9), QByteArray("Vedaravizur Edavedi   ").rightJustified(80));

  w.DtTo->setDate({2013, 3, 15});
  w.DtFrom->setDate({2013, 1, 1});
  w.CbCategory->setCurrentIndex(0);
  w.CmShow->click();
  w.waitForBuild();
  w.CmPrint->click();
  got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/dishonour_report.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_F(ReportTest, FiftySevenRowsFillAPage) {
  for (int i = 1; i <= 60; ++i) {
    const QString code = QString("D%1").arg(i, 2, 10, QChar('0'));
    olderAgent("T" + code, i == 1 ? "Agent D01 with a rather long name" : "Agent " + code, "PA");
    dishonour(code, "T" + code, "2013-01-05", "10");
  }
  setDishonourSheets(detail, summary, {"Daily", "Test Unit", {2013, 1, 1}, {2013, 1, 31}, {}});
  DishonourParams p = params();
  p.to = {2013, 1, 31};
  const int last = writeDishonourReport(detail, summary, buildDishonourReport(db(), p));
  EXPECT_EQ(last, 67);  // 60 agents, the Sub Total, a blank row, the Grand Total
  EXPECT_EQ(detail.topRow(), 55);
  ASSERT_TRUE(printDishonourReport(detail, last).printed);
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  // Page 1: the head, rows 5 to 61, the foot; page 2: the head again, the last six rows, the foot.
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/dishonour_report_pages.prn");
  ASSERT_EQ(got.size(), want.size());
  ASSERT_EQ(got.size(), 144);
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(got[6].mid(2 + 33, 26), QByteArray("Agent D01 with a rather l "));
}

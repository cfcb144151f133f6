// The chart builder: figures placed by code and day, the drop and status counts of a small
// fixture worked out by hand, and the sheets the charts write from them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "othersales/core/ChartSheet.h"
#include "othersales/core/DayFigures.h"
#include "othersales/ChartFixture.h"
#include "common/ui/WorkingTitles.h"
#include "support/WorkbookReadBack.h"

namespace circ::test {
namespace {

// Three consecutive days, so a figure on d1, d2 or d3 sits at day index 0, 1 or 2, and
// d3.addDays(1) is the first day outside the range.
const QDate d1(2012, 6, 1), d2(2012, 6, 2), d3(2012, 6, 3);

// The two helpers differ on exact halves: 5/2 = 2.5 goes to the even 2 and 7/2 = 3.5 to the even
// 4, while the share of 1 in 8, 12.5 percent, goes up to 13. A divisor of 0 gives 0 in both.
TEST(ChartRounding, AveragesHalvesToEvenAndSharesHalvesUp) {
  struct Case {
    qint64 a, b, even, share;
  } cases[] = {{5, 2, 2, 250}, {7, 2, 4, 350}, {8, 3, 3, 267}, {1, 8, 0, 13}, {0, 4, 0, 0}, {9, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(divideHalfEven(c.a, c.b), c.even) << c.a << "/" << c.b;
    EXPECT_EQ(percentHalfUp(c.a, c.b), c.share) << c.a << "/" << c.b;
  }
  // One rejected order of eight canvassed reads 12% in the row (halves to even).
  EXPECT_EQ(divideHalfEven(100, 8), 12);
}

// Every chart's heads and widths in row 4 over two days, and a range over the limit's two heads.
TEST(ChartSheetLayout, HeadsAndWidthsOfEveryChart) {
  // Joins caption and width of every column up to columnCount, so one string comparison also
  // catches a missing, extra or misplaced column.
  const auto heads = [](const ReportSheet& s) {
    QStringList out;
    for (int c = 1; c <= s.columnCount(); ++c) out << s.text(4, c) + ":" + QString::number(s.columnWidth(c));
    return out.join('|');
  };
  const QString days = "01-06-12:2000|02-06-12:2000|";
  const QString sales = "Canvassed:2500|Days:2500|CP/Day:2500|Not Contacted:3200|Pending:2500|Approved:2500|"
                        "Rejected:2500|Rejected %:2500|Paused:2500|Billed:2000|Total:2000|Fresh:2000|Retained:2000|Code:0";
  // A width of 0 marks the hidden code column. The width passed to dropChartColumns applies to the
  // unit grouping alone: regions stay at 6000 and promoters at 10000 although 2000 is passed.
  struct Case {
    const char* what;
    ChartColumns columns;
    QString heads;
  } cases[] = {
      {"sales by unit", salesChartColumns(ChartGrouping::Unit), "Sl.No:1200|Unit:5000|" + days + sales},
      {"sales by region", salesChartColumns(ChartGrouping::Region), "Sl.No:1200|Unit:6000|" + days + sales},
      {"sales by promoter", salesChartColumns(ChartGrouping::Promoter), "Sl.No:1200|Unit:10000|" + days + sales},
      {"copy types", copyTypeChartColumns(),
       "Sl.No:1200|Copy Type:5000|" + days +
           "Canvassed:2500|Days:2500|CP/Day:2500|Not Contacted:3200|Pending:2500|Approved:2500|Billed:2000|"
           "Rejected:2500|Rejected %:2500|Paused:2500|Total:2000|Code:0"},
      {"drops by unit", dropChartColumns(ChartGrouping::Unit, 5500), "Sl.No:1200|Unit:5500|" + days + "Dropped:2500|Code:0"},
      {"drops by region", dropChartColumns(ChartGrouping::Region, 2000), "Sl.No:1200|Unit:6000|" + days + "Dropped:2500|Code:0"},
      {"drops by promoter", dropChartColumns(ChartGrouping::Promoter, 2000),
       "Sl.No:1200|Unit:10000|" + days + "Dropped:2500|Code:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportSheet sheet;
    ChartSheet chart(sheet, c.columns);
    ASSERT_TRUE(chart.prepare(d1, d2, TitleNames{}, "t"));
    EXPECT_EQ(heads(sheet), c.heads);
    ReportSheet refused;
    ChartSheet over(refused, c.columns);
    // d1 to d1.addDays(257) is 258 days, one more than prepare accepts. It then returns false but
    // still writes the serial and name captions and the name's width.
    ASSERT_FALSE(over.prepare(d1, d1.addDays(257), TitleNames{}, "t"));
    // The expected text is cut from the case's own heads: section 1 of the first case is
    // "Unit:5000", which becomes "Sl.No|Unit|5000".
    EXPECT_EQ(refused.text(4, ChartCol::Serial) + "|" + refused.text(4, ChartCol::Name) + "|" +
                  QString::number(refused.columnWidth(ChartCol::Name)),
              c.heads.section('|', 1, 1).replace(':', '|').prepend("Sl.No|"));
  }
}

TEST(ChartFigures, PlacesByCodeAndDayAndDropsTheRest) {
  // Two rows share a name: each keeps its own figures.
  DayFigures f(d1, d3, {{"K1", "Joseph"}, {"K2", "Joseph"}});
  EXPECT_EQ(f.dayCount(), 3);
  EXPECT_TRUE(f.add("K2", d1, 4));
  EXPECT_TRUE(f.add("K1", d3, 2));
  EXPECT_TRUE(f.add("K1", d3, 1));
  EXPECT_FALSE(f.add("K9", d2, 5));                   // no row of that code
  EXPECT_FALSE(f.add("K1", d3.addDays(1), 5));        // outside the range
  // Figures for the same code and day add up: 2 + 1 = 3. The two refused calls must leave no
  // trace, so the grand total is 3 + 4 = 7 without either 5.
  EXPECT_EQ(f.at(0, 2), 3);
  EXPECT_EQ(f.at(1, 0), 4);
  // has tells a day without any figure from a day whose figure is zero; the charts leave such a
  // cell empty.
  EXPECT_FALSE(f.has(0, 0));
  EXPECT_EQ(f.rowTotal(0), 3);
  EXPECT_EQ(f.dayTotal(0), 4);
  EXPECT_EQ(f.grandTotal(), 7);
  // This is the highest row index that holds a figure, not the row of the latest add, which was K1
  // in row 0.
  EXPECT_EQ(f.lastPlacedRow(), 1);
  // A range that ends before it starts has no days and takes nothing.
  DayFigures none(d3, d1, {{"K1", "x"}});
  EXPECT_EQ(none.dayCount(), 0);
  EXPECT_FALSE(none.add("K1", d2, 1));
}

// Charts over the three days d1 to d3, both sale types ticked.
class ChartTest : public ChartFixture {
 protected:
  // Regions and promoters are looked up from the units handed in, so tests of those groupings pass
  // U01 alone. The default of both units suits the unit and sale type groupings.
  ChartSelection selection(ChartGrouping g, QList<ChartRowHead> units = bothUnits()) {
    ChartSelection s;
    s.from = d1;
    s.to = d3;
    s.grouping = g;
    s.units = units;
    s.saleTypes = saleTypes();
    s.year = WorkingYear::current();
    return s;
  }
};

class PureSaleDrops : public ChartTest {
 protected:
  // The amounts are chosen so that a wrongly counted amendment shows. U01 has 2 + 5 = 7 on d1 and
  // 1 + 4 = 5 on d3, or 1 on d3 when automatic ones are avoided; U02 has 3 on d2. Counting M6, M7
  // or M8 would change a cell or total.
  void SetUp() override {
    ChartTest::SetUp();
    addDrop("M1", "U01", "A1", "CP01", d1, 2);
    addDrop("M2", "U01", "A2", "CP01", d1, 5);
    addDrop("M3", "U01", "A1", "CP03", d3, 1);
    addDrop("M4", "U01", "A1", "CP01", d3, 4, 1);        // automatic
    addDrop("M5", "U02", "B1", "CP01", d2, 3);
    addDrop("M6", "U01", "A1", "CP02", d2, 9);            // copy type not ticked
    addDrop("M7", "U01", "A1", "CP01", d3.addDays(1), 6); // after the range
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_copy_type, amendment_date, amendment_plus, amendment_total) VALUES"
              " ('U01', 'M8', 'ZAV', 'A1', 'CP01', ?, 3, 3)",
              {d2});  // a plus amendment drops nothing
  }
};

TEST_F(PureSaleDrops, CountsTheMinusCopiesPerRowAndDayInEveryGrouping) {
  struct Case {
    ChartGrouping grouping;
    bool avoidAuto;
    QList<ChartRowHead> rows;
    QList<QList<qint64>> cells;  // rows x days
  } cases[] = {
      {ChartGrouping::Unit, false, bothUnits(), {{7, 0, 5}, {0, 3, 0}}},
      {ChartGrouping::Unit, true, bothUnits(), {{7, 0, 1}, {0, 3, 0}}},
      {ChartGrouping::Region, false, {{"E1", "West"}, {"E2", "East"}}, {{2, 0, 5}, {5, 0, 0}}},
      {ChartGrouping::Promoter, true, {{"P1", "Joseph"}, {"P2", "Mary"}}, {{2, 0, 1}, {5, 0, 0}}},
  };
  for (const Case& c : cases) {
    // With U01 alone, the 3 copies of U02 on d2 must appear in no region or promoter row. That is
    // why the middle day is 0 in those cases.
    ChartSelection s = selection(c.grouping, c.grouping == ChartGrouping::Unit ? bothUnits()
                                                                                : QList<ChartRowHead>{{"U01", "Kottayam"}});
    s.avoidAuto = c.avoidAuto;
    const DayFigures f = pureSaleDrops(db(), s);
    // The row heads are asserted first because the loop below uses the result's row count to index
    // c.cells, and a surplus row would read past its end.
    ASSERT_EQ(f.rows(), c.rows) << int(c.grouping);
    for (int r = 0; r < f.rowCount(); ++r)
      for (int d = 0; d < 3; ++d) EXPECT_EQ(f.at(r, d), c.cells[r][d]) << int(c.grouping) << " row " << r << " day " << d;
  }
}

// Both empty selections must give an empty result. Without sale types no figure is placed; without
// units there are not even rows.
TEST_F(PureSaleDrops, NothingTickedIsAnEmptyChart) {
  ChartSelection s = selection(ChartGrouping::Unit);
  s.saleTypes.clear();
  EXPECT_EQ(pureSaleDrops(db(), s).placed(), 0);
  s = selection(ChartGrouping::Unit, {});
  EXPECT_EQ(pureSaleDrops(db(), s).rowCount(), 0);
}

TEST_F(PureSaleDrops, TheSheetCarriesTotalsAverageAndRowCode) {
  ReportSheet sheet;
  ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 5500));
  ASSERT_TRUE(chart.prepare(d1, d3, workingTitleNames(), "x"));
  // Serial and name take columns 1 and 2 and the three days columns 3 to 5, so the first column
  // after the days is 6. It moves with the length of the range, which is why later columns are
  // addressed through afterDays.
  const int D = chart.firstStatusCol();
  EXPECT_EQ(D, 6);
  EXPECT_EQ(sheet.text(4, D), "Dropped");
  EXPECT_EQ(sheet.text(4, chart.afterDays(DropChartCol::Days)), "Code");
  EXPECT_EQ(sheet.text(4, ChartCol::FirstDay), "01-06-12");
  EXPECT_EQ(chart.dayOfColumn(5), d3);
  EXPECT_EQ(chart.columnOfDay(d3), 5);
  // 0 stands for a day that has no column. Sheet columns count from 1, so it cannot be mistaken
  // for a real one.
  EXPECT_EQ(chart.columnOfDay(d3.addDays(1)), 0);
  EXPECT_EQ(chart.columnOfDay(d1.addDays(-1)), 0);
  // The return value is the row of Pala, the last one with a figure, and not the total row written
  // below it in row 7.
  const int last = writeDropChart(chart, pureSaleDrops(db(), selection(ChartGrouping::Unit)), "t");
  EXPECT_EQ(last, 6);  // the row of the last figure
  // Kottayam: 7 and 5 on two days; Pala: 3 on one day.
  EXPECT_EQ(sheet.text(5, ChartCol::Name), "Kottayam");
  EXPECT_EQ(sheet.number(5, D), 12);
  EXPECT_EQ(sheet.number(5, chart.afterDays(DropChartCol::Days)), 2);
  // The average divides by the days that have drops, not by the days of the range: 12 / 2 = 6,
  // where the three days would give 4.
  EXPECT_EQ(sheet.number(5, chart.afterDays(DropChartCol::Average)), 6);
  EXPECT_EQ(sheet.text(5, chart.afterDays(DropChartCol::Code)), "U01");
  EXPECT_TRUE(sheet.isEmpty(5, chart.columnOfDay(d2)));
  EXPECT_EQ(sheet.text(6, chart.afterDays(DropChartCol::Code)), "U02");
  EXPECT_EQ(sheet.text(7, ChartCol::Name), "Total");
  EXPECT_EQ(sheet.number(7, chart.columnOfDay(d1)), 7);
  // A day's total is stored as a number even though Kottayam's own cell for d2 is empty; the 3
  // comes from Pala alone.
  EXPECT_TRUE(sheet.isNumber(7, chart.columnOfDay(d2)));
  EXPECT_EQ(sheet.number(7, chart.columnOfDay(d2)), 3);
  EXPECT_EQ(sheet.number(7, D), 15);
  EXPECT_EQ(sheet.columnWidth(chart.afterDays(DropChartCol::Code)), 0);
}

// The columns past "Dropped": the days with drops under the hidden "Code" head, the average and
// the row's code further right, all out of sight on the sheet and in the workbook, their cells
// written; a second Show of fewer days on the same sheet hides its own.
TEST_F(PureSaleDrops, TheColumnsPastDroppedAreHiddenLaidAndExported) {
  ReportSheet sheet;
  // The sheet and chart are shared by both cases on purpose. The second, shorter range must shrink
  // what the first left behind: "Dropped" moves from column 6 to column 4, and the key column
  // moves left with it.
  ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 5500));
  const QTemporaryDir tmp;
  // The figures are the selection's three days whatever the columns shown: Kottayam's two days
  // of drops average 6.
  struct Case {
    const char* what;
    QDate to;
  } cases[] = {{"three days", d3}, {"one day", d1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(chart.prepare(d1, c.to, workingTitleNames(), "x"));
    writeDropChart(chart, pureSaleDrops(db(), selection(ChartGrouping::Unit)), "t");
    const int dropped = chart.afterDays(DropChartCol::Dropped), key = chart.keyColumn();
    // writeDropChart extends the sheet as far as the key column. After prepare alone it ends at
    // the "Code" caption, as the head strings of the layout test show.
    EXPECT_EQ(sheet.columnCount(), key);
    EXPECT_EQ(sheet.columnWidth(dropped), 2500);
    for (int col = dropped + 1; col <= key; ++col) EXPECT_EQ(sheet.columnWidth(col), 0) << col;
    const QString path = tmp.filePath(QString::fromLatin1(c.what) + ".xlsx");
    // writeXlsx returns an error text, empty on success. The ASSERT keeps the test from reading
    // back a file that was not written.
    ASSERT_EQ(writeXlsx(sheet, path), "");
    const ReadSheet book = readBack(path);
    EXPECT_FALSE(book.columnHidden(dropped));
    for (int col = dropped + 1; col <= key; ++col) EXPECT_TRUE(book.columnHidden(col)) << col;
    // Turns a column number and a row into a cell name, so column 6 in row 4 is looked up as "F4".
    const auto cell = [](int col, int row) { return ReportSheet::columnName(col) + QString::number(row); };
    EXPECT_EQ(book.values.value(cell(dropped, 4)), "Dropped");
    EXPECT_EQ(book.values.value(cell(chart.afterDays(DropChartCol::Days), 4)), "Code");
    for (int col = chart.afterDays(DropChartCol::Average); col <= key; ++col)
      EXPECT_FALSE(book.values.contains(cell(col, 4))) << col;
    EXPECT_EQ(book.values.value(cell(chart.afterDays(DropChartCol::Days), 5)).toDouble(), 2);
    EXPECT_EQ(book.values.value(cell(chart.afterDays(DropChartCol::Average), 5)).toDouble(), 6);
    EXPECT_EQ(book.values.value(cell(key, 5)), "U01");
    for (int col = chart.afterDays(DropChartCol::Average) + 1; col < key; ++col)
      EXPECT_FALSE(book.values.contains(cell(col, 5))) << col;
  }
}

// The longest range is 257 days. They fill columns 3 to 259, and the columns after them bring
// "Code" to 259 + 14 = 273 for sales, 259 + 12 = 271 for copy types and 259 + 2 = 261 for drops.
TEST_F(PureSaleDrops, RangeLimitAndColumnsOfTheLongestCharts) {
  struct Case {
    ChartColumns columns;
    int codeColumn;
  } cases[] = {{salesChartColumns(ChartGrouping::Unit), 273},
               {copyTypeChartColumns(), 271},
               {dropChartColumns(ChartGrouping::Unit, 2000), 261}};
  for (const Case& c : cases) {
    ReportSheet sheet;
    ChartSheet chart(sheet, c.columns);
    ASSERT_TRUE(chart.prepare(d1, d1.addDays(256), workingTitleNames(), "t"));
    EXPECT_EQ(chart.dayColumns(), 257);
    EXPECT_EQ(sheet.text(4, c.codeColumn), "Code");
    EXPECT_EQ(sheet.columnCount(), c.codeColumn);
    // The refusal comes on a sheet that already holds 257 day columns. It must clear them and keep
    // the name caption, or the old days would stay on show under a range that was not accepted.
    EXPECT_FALSE(chart.prepare(d1, d1.addDays(257), workingTitleNames(), "t"));
    EXPECT_EQ(sheet.text(4, ChartCol::Name), c.columns.nameHeader);
    EXPECT_TRUE(sheet.isEmpty(4, ChartCol::FirstDay));
  }
  // To before From: no day columns, the first column after them is 3.
  ReportSheet sheet;
  ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 2000));
  // A reversed range is no refusal: prepare returns true and lays out a chart without days, unlike
  // a range over the limit.
  ASSERT_TRUE(chart.prepare(d3, d1, workingTitleNames(), "t"));
  EXPECT_EQ(sheet.text(4, ChartCol::FirstDay), "Dropped");
}

class OrderCharts : public ChartTest {};

TEST_F(OrderCharts, StatusClassesOfOneOrder) {
  // Billed and Paused need decision 1 together with a start flag of 1. Fresh and Retained do not
  // depend on the decision: the order with decision 0, started with 3 copies, counts as both Not
  // Contacted and Retained. With 0 copies an order is Paused and neither Fresh nor Retained.
  struct Case {
    int crm;
    int started;
    QVariant copies;
    int type;
    QStringList counted;  // status columns that count the order
    bool inDays;          // counted in its day and under "Canvassed"
  } cases[] = {
      {0, 0, 0, 100, {"Not Contacted"}, true},
      {4, 0, 2, 0, {"Pending"}, true},
      {1, 0, 2, 0, {"Approved"}, true},
      {1, 1, 2, 0, {"Billed", "Fresh"}, true},
      {1, 1, 2, 1, {"Billed", "Retained"}, true},
      {1, 1, 0, 1, {"Paused"}, true},
      {2, 0, 1, 0, {"Rejected"}, true},
      {0, 1, 3, 1, {"Not Contacted", "Retained"}, true},
      {1, 1, -1, 0, {"Fresh"}, true},   // started with fewer than no copies: fresh only
      {7, 0, 1, 0, {}, true},    // an unknown decision: counted, in no class
      {3, 0, 1, 0, {}, false},   // withdrawn: nowhere
      {1, 2, 1, 0, {"Approved"}, true},  // a start flag but 1 is "not started"
  };
  const QList<OrderStatus> all = {OrderStatus::NotContacted, OrderStatus::Pending, OrderStatus::Approved,
                                  OrderStatus::Rejected,     OrderStatus::Paused,  OrderStatus::Billed,
                                  OrderStatus::Fresh,        OrderStatus::Retained};
  int n = 0;
  for (const Case& c : cases) {
    // Each case must stand alone, since the checks below expect counts of 0 or 1 for a single
    // order.
    db().exec("DELETE FROM circ_jx");
    Order o;
    o.code = QString("JX%1").arg(++n);
    o.canvassed = d2;
    o.crm = c.crm;
    o.started = c.started;
    o.copies = c.copies;
    o.type = c.type;
    addOrder(o);
    const ChartSelection s = selection(ChartGrouping::Unit);
    const StatusCounts sc = orderStatusCounts(db(), s).value("U01");
    // All eight classes are checked for every case, so an order counted in one class too many
    // fails as surely as one that is missed.
    for (OrderStatus st : all)
      EXPECT_EQ(sc.of(st), c.counted.contains(statusName(st)) ? 1 : 0)
          << "crm " << c.crm << " start " << c.started << " copies " << c.copies.toString().toStdString() << " "
          << statusName(st).toStdString();
    EXPECT_EQ(orderDayCounts(db(), s).at(0, 1), c.inDays ? 1 : 0) << "crm " << c.crm;
    // Only an approved, started order without copies is a drop.
    const bool dropped = c.crm == 1 && c.started == 1 && c.copies.isValid() && c.copies.toInt() == 0;
    EXPECT_EQ(droppedOrderCounts(db(), s).at(0, 1), dropped ? 1 : 0) << "crm " << c.crm;
  }
}

TEST_F(OrderCharts, SalesChartSheetWorkedByHand) {
  // U01: eight orders, 5 on day 1 and 3 on day 3; one rejected, two billed (fresh, retained),
  // one paused, four not contacted. U02: none. Cancelled, other-product and other-range orders
  // count nowhere.
  int n = 0;
  // Numbers the orders itself and returns the one added, so that the caller can cancel or change
  // it afterwards by its code.
  auto add = [&](const QDate& d, int crm, int started, QVariant copies, int type) {
    Order o;
    o.code = QString("J%1").arg(++n);
    o.canvassed = d;
    o.crm = crm;
    o.started = started;
    o.copies = copies;
    o.type = type;
    addOrder(o);
    return o;
  };
  add(d1, 2, 0, 1, 0);
  add(d1, 1, 1, 2, 0);
  add(d1, 1, 1, 1, 1);
  add(d1, 1, 1, 0, 0);
  add(d1, 0, 0, 1, 100);
  add(d3, 0, 0, 1, 100);
  add(d3, 0, 0, 1, 100);
  add(d3, 0, 0, 1, 100);
  // This order and the next fall on d2, where no counted order lies. If either were counted, U01's
  // cell for d2 would no longer be empty.
  Order off = add(d2, 0, 0, 1, 100);
  db().exec("UPDATE circ_jx SET jx_cancel_flag = 1 WHERE jx_code = ?", {off.code});
  Order other = add(d2, 0, 0, 1, 100);
  db().exec("UPDATE circ_jx SET jx_pdt_code = 'BRV' WHERE jx_code = ?", {other.code});
  add(d3.addDays(1), 0, 0, 1, 100);

  const ChartSelection s = selection(ChartGrouping::Unit);
  ReportSheet sheet;
  ChartSheet chart(sheet, salesChartColumns(s.grouping));
  ASSERT_TRUE(chart.prepare(s.from, s.to, workingTitleNames(), "t"));
  const int counter = writeSalesChart(chart, orderDayCounts(db(), s), orderStatusCounts(db(), s),
                                      salesChartTitle(OrderDate::Canvassed, s.from, s.to), false);
  const int C = chart.firstStatusCol();
  auto at = [&](int r, const QString& h) { return sheet.text(r, chart.columnOf(h)); };
  EXPECT_EQ(sheet.text(3, 1), "Sales Copy Chart [CANVASSED] From 01-Jun-2012 To 03-Jun-2012");
  EXPECT_EQ(sheet.number(5, chart.columnOfDay(d1)), 5);
  EXPECT_TRUE(sheet.isEmpty(5, chart.columnOfDay(d2)));
  EXPECT_EQ(sheet.number(5, chart.columnOfDay(d3)), 3);
  EXPECT_EQ(sheet.number(5, C), 8);
  EXPECT_EQ(at(5, "Days"), "2");
  // 8 canvassed orders over the 2 days that have any make 4 a day; d2 is not counted as a day.
  EXPECT_EQ(at(5, "CP/Day"), "4");
  EXPECT_EQ(at(5, "Not Contacted"), "4");
  EXPECT_EQ(at(5, "Rejected"), "1");
  EXPECT_EQ(at(5, "Rejected %"), "12%");
  EXPECT_EQ(at(5, "Paused"), "1");
  EXPECT_EQ(at(5, "Billed"), "2");
  // The total adds the six decision classes: 4 not contacted, 1 rejected, 1 paused, 2 billed, none
  // pending or approved, so 8. Fresh and Retained split the 2 billed orders again and are not
  // added.
  EXPECT_EQ(at(5, "Total"), "8");
  EXPECT_EQ(at(5, "Fresh"), "1");
  EXPECT_EQ(at(5, "Retained"), "1");
  EXPECT_EQ(at(5, "Code"), "U01");
  // Pala keeps its row with only its total.
  EXPECT_EQ(sheet.text(6, ChartCol::Name), "Pala");
  EXPECT_TRUE(sheet.isEmpty(6, C));
  EXPECT_EQ(at(6, "Total"), "0");
  // Total row and shares: a total of one against eight canvassed reads 13%.
  EXPECT_EQ(sheet.text(7, ChartCol::Name), "Total");
  EXPECT_EQ(sheet.text(7, chart.columnOfDay(d2)), "0");
  EXPECT_EQ(sheet.number(7, C), 8);
  EXPECT_EQ(at(7, "Rejected"), "1");
  // The share line rounds halves up, so 1 of 8 reads 13% here and 12% in the row above for the
  // same order. A class with no orders, such as Pending, gets no share at all.
  EXPECT_EQ(at(8, "Rejected"), "13%");
  EXPECT_EQ(at(8, "Not Contacted"), "50%");
  EXPECT_EQ(at(8, "Pending"), "");
  EXPECT_EQ(at(7, "Rejected %"), "");
  // The returned counter is the last row written: units in rows 5 and 6, the total in row 7 and
  // the shares in row 8.
  EXPECT_EQ(counter, 8);
}

TEST_F(OrderCharts, GroupingsListTheirRowsAndCountOnlyTheirOrders) {
  auto add = [&](const QString& code, const QString& unit, const QString& region, const QString& promoter,
                 const QString& type, const QDate& created) {
    Order o;
    o.code = code;
    o.unit = unit;
    o.region = region;
    o.promoter = promoter;
    o.saleType = type;
    o.canvassed = d1;
    o.created = created;
    addOrder(o);
  };
  // All four orders are canvassed on d1, so they differ by creation date just in the Created case.
  // There J3, created three days after d3, drops out and U01 keeps 2.
  add("J1", "U01", "E1", "P2", "CP01", d1);
  add("J2", "U01", "E1", "P2", "CP03", d2);
  add("J3", "U01", "E9", "P1", "CP03", d3.addDays(3));  // an edition of another unit
  add("J4", "U02", "E1", "P1", "CP01", d1);              // an order of another unit
  struct Case {
    ChartGrouping g;
    OrderDate kind;
    QList<ChartRowHead> rows;
    QList<qint64> totals;
  } cases[] = {
      {ChartGrouping::Region, OrderDate::Canvassed, {{"E1", "West"}, {"E2", "East"}}, {2, 0}},
      {ChartGrouping::Promoter, OrderDate::Canvassed, {{"P1", "Joseph"}, {"P2", "Mary"}}, {1, 2}},
      {ChartGrouping::SaleType, OrderDate::Canvassed, saleTypes(), {2, 2}},
      {ChartGrouping::Unit, OrderDate::Created, bothUnits(), {2, 1}},
  };
  for (const Case& c : cases) {
    // For U01 alone, J1 and J2 make the 2 of region E1. J3 has no row for its E9, and J4 stays out
    // although it names E1, as it belongs to U02. By promoter J3 does count, giving P1 its 1.
    ChartSelection s = selection(c.g, c.g == ChartGrouping::Region || c.g == ChartGrouping::Promoter
                                          ? QList<ChartRowHead>{{"U01", "Kottayam"}}
                                          : bothUnits());
    s.dateKind = c.kind;
    const DayFigures f = orderDayCounts(db(), s);
    ASSERT_EQ(f.rows(), c.rows) << int(c.g);
    for (int r = 0; r < f.rowCount(); ++r) EXPECT_EQ(f.rowTotal(r), c.totals[r]) << int(c.g) << " row " << r;
  }
}

}  // namespace
}  // namespace circ::test

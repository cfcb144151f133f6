// The order charts' figures and the lists behind them: in every grouping, every counted cell of
// the sales copy chart, the copy-type chart and the orders drop chart lists as many orders as it
// shows; and the details windows show those orders.
#include <gtest/gtest.h>

#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ChartFixture.h"
#include "othersales/core/ChartSheet.h"
#include "othersales/core/OrderDetails.h"
#include "othersales/ui/OrderDetailsForm.h"
#include "othersales/ui/frmOSCharts.h"
#include "othersales/ui/frmPureSaleDCList.h"
#include "common/ui/WorkingTitles.h"

namespace circ::test {
namespace {

// Seeds a small, fixed set of sales orders and checks that the figures a chart shows agree with
// the orders listed behind them. Most tests follow one path: a selection is counted, the counts
// are written to a chart sheet, a cell is turned into a filter, and the filter is run as an order
// list whose size or codes are compared. One test takes the same path through the real chart and
// details windows. The others run the list query or open the list windows directly to check
// statuses, phone and department cells, and sheet layout. The expected values rest on the seeded
// orders, so a change to one of them can alter results in several tests.
const QDate d1(2012, 6, 1), d2(2012, 6, 2), d3(2012, 6, 3);

// Derives from the chart fixture and adds the nine orders, the selection the charts are drawn from
// and the filter the lists are run with. Both cover d1 to d3, so a chart and a list see the same
// days.
class OrderDrill : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    // The four numbers are the CRM flag, the start flag, the copies and the order type. An order
    // with start flag 1 and no copies counts as paused: JX2, JX7 and JX8.
    struct O {
      QString unit, type, region, promoter;
      QDate day;
      int crm, started, copies, kind;
    } orders[] = {
        {"U01", "CP01", "E1", "P1", d1, 0, 0, 1, 100}, {"U01", "CP01", "E1", "P2", d1, 1, 1, 0, 0},
        {"U01", "CP03", "E2", "P1", d2, 1, 1, 2, 1},   {"U01", "CP03", "E2", "P2", d3, 2, 0, 1, 100},
        {"U01", "CP01", "E1", "P1", d3, 4, 0, 1, 100}, {"U01", "CP01", "E2", "P1", d3, 1, 0, 1, 0},
        {"U02", "CP01", "E9", "", d1, 1, 1, 0, 1},     {"U01", "CP03", "", "", d2, 1, 1, 0, 0},
        {"U01", "CP01", "E1", "P1", d2, 3, 0, 1, 0},
    };
    int n = 0;
    for (const O& o : orders) {
      Order x;
      // Codes follow the position in the array, from JX1 to JX9. The tests name orders by these
      // codes, so a new row belongs at the end; one put in the middle renumbers those after it.
      x.code = QString("JX%1").arg(++n);
      x.unit = o.unit;
      x.saleType = o.type;
      x.region = o.region;
      x.promoter = o.promoter;
      x.canvassed = o.day;
      x.crm = o.crm;
      x.started = o.started;
      x.copies = o.copies;
      x.type = o.kind;
      addOrder(x);
    }
  }
  ChartSelection selection(ChartGrouping g) {
    ChartSelection s;
    s.from = d1;
    s.to = d3;
    s.grouping = g;
    // The region and promoter groupings take U01 alone, which leaves out JX7, the one order of
    // U02. The other groupings take both units.
    s.units = g == ChartGrouping::Region || g == ChartGrouping::Promoter ? QList<ChartRowHead>{{"U01", "Kottayam"}}
                                                                         : bothUnits();
    s.saleTypes = saleTypes();
    s.year = WorkingYear::current();
    return s;
  }
  // The orders of U01 canvassed from d1 to d3, of both sale types.
  static DrillFilter unitOrders() {
    // The status stays unset here, and a test that needs one sets it on its copy. JX7 is outside
    // this filter because of its unit.
    DrillFilter f;
    f.from = d1;
    f.to = d3;
    f.selectionType = "CAN";
    f.units = {"U01"};
    f.copyTypes = {"CP01", "CP03"};
    return f;
  }
  void TearDown() override {
    // Several windows may share a name, so each name is looked up again until none is found. This
    // goes before the base teardown, so that no window outlives what the fixture takes down.
    for (const char* name : {"frmOSChart", "frmOSDropChart", "frmOtherSalesDetails", "frmOSDropDetails", "frmPureSaleDCList"})
      while (QWidget* x = openWindowNamed(name)) delete x;
    ChartFixture::TearDown();
  }
};

TEST_F(OrderDrill, EveryCountedCellListsItsOrders) {
  struct Case {
    ChartKind kind;
    ChartGrouping grouping;
  } cases[] = {{ChartKind::Sales, ChartGrouping::Unit},     {ChartKind::Sales, ChartGrouping::Region},
               {ChartKind::Sales, ChartGrouping::Promoter}, {ChartKind::Sales, ChartGrouping::SaleType},
               {ChartKind::CopyType, ChartGrouping::SaleType}, {ChartKind::OrdersDrop, ChartGrouping::Unit},
               {ChartKind::OrdersDrop, ChartGrouping::Region}};
  for (const Case& c : cases) {
    const ChartSelection s = selection(c.grouping);
    ReportSheet sheet;
    // The columns depend on both the kind and the grouping, and the copy-type chart has a fixed
    // set of its own. The sheet must be prepared with them before any counts are written.
    ChartColumns cols = c.kind == ChartKind::Sales      ? salesChartColumns(c.grouping)
                        : c.kind == ChartKind::CopyType ? copyTypeChartColumns()
                                                        : dropChartColumns(c.grouping, 2000);
    ChartSheet chart(sheet, cols);
    ASSERT_TRUE(chart.prepare(s.from, s.to, workingTitleNames(), "t"));
    const bool dropped = c.kind == ChartKind::OrdersDrop;
    if (dropped)
      writeDropChart(chart, droppedOrderCounts(db(), s), "t");
    else
      writeSalesChart(chart, orderDayCounts(db(), s), orderStatusCounts(db(), s), "t", c.kind == ChartKind::CopyType);
    int cells = 0;
    // The last column whose cells are checked. The drop chart stops at its first status column,
    // the copy-type chart at "Total" and the sales chart at "Retained"; columns further right are
    // not compared with a list.
    const int lastFigure = dropped ? chart.firstStatusCol() : chart.columnOf(c.kind == ChartKind::CopyType ? "Total" : "Retained");
    // Captions stand in row 4 and figures start in row 5. Running to the last row takes in the
    // total row as well as the groups.
    for (int r = 5; r <= sheet.rowCount(); ++r)
      for (int col = ChartCol::FirstDay; col <= lastFigure; ++col) {
        const QString h = sheet.text(4, col);
        // Blank and text cells have no list to compare. "Days" and "CP/Day" hold numbers that are
        // not counts of orders, so they are passed over too.
        if (!sheet.isNumber(r, col) || h == "Days" || h == "CP/Day") continue;
        const auto f = drillFilter(c.kind, chart, s, r, col);
        ASSERT_TRUE(f) << h.toStdString();
        // The lists' "Billed" takes the started orders whose copies are gone too: the row's
        // "Paused" figure beside its "Billed" one.
        const qint64 expected =
            qint64(sheet.number(r, col)) + (h == "Billed" ? qint64(sheet.number(r, chart.columnOf("Paused"))) : 0);
        // In the unit chart, for example, U01 has one started order with copies (JX3) and two
        // without (JX2 and JX8). Its "Billed" cell shows 1 and "Paused" 2, and the list behind
        // "Billed" must hold 3.
        EXPECT_EQ(orderDetails(db(), *f, dropped, WorkingYear::current()).size(), expected)
            << int(c.kind) << "/" << int(c.grouping) << " " << sheet.text(r, ChartCol::Name).toStdString() << " " << h.toStdString();
        ++cells;
      }
    // Guards against an empty pass: if the chart came out blank, the loops above would compare
    // nothing and the test would still succeed.
    EXPECT_GT(cells, 2) << int(c.kind) << "/" << int(c.grouping);
  }
}

TEST_F(OrderDrill, TheChartWindowsHandTheirFiguresToTheDetails) {
  auto* w = static_cast<frmOSChart*>(WindowRegistry::open("frmOSChart"));
  EXPECT_EQ(w->GrUnit->rowCount(), 2) << "one row per unit";
  EXPECT_TRUE(w->OpCan->isChecked());
  w->DTCan->setDate(d1);
  w->DTCanto->setDate(d3);
  // Switches the chart to one row per sale type, which is why row 5 is headed by a sale type and
  // not by a unit. The dates and this box must be set before the click that draws the chart.
  w->ChkSaleType->setChecked(true);
  w->CmShow->click();
  ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(5, ChartCol::Name), "Pure Sale");
  const int pending = w->chart().columnOf("Pending");
  // This is JX5, the one seeded order with CRM flag 4.
  EXPECT_EQ(s.number(5, pending), 1);
  // The answer has to be ready before the double click, because that single call runs right
  // through to the opened details window.
  plat().answer(true);
  w->FBook_DblClick(5, pending);
  auto* list = static_cast<frmOtherSalesDetails*>(openWindowNamed("frmOtherSalesDetails"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->values().status, "Pending");
  EXPECT_EQ(list->values().reportType, 3);
  ReportSheet& l = list->FbScheme->sheet();
  EXPECT_EQ(l.text(5, 1), "U01") << "unit groups are headed by their code";
  EXPECT_EQ(l.text(6, OrderDetailsCol::Code), "JX5");
  EXPECT_EQ(l.text(6, OrderDetailsCol::Status), "PENDING");
  EXPECT_EQ(l.style(6, OrderDetailsCol::Code).font.colour, 0x808000u);
  // The counter stands on the last row filled: the unit heading in row 5 and the one order in row
  // 6.
  EXPECT_EQ(list->rowCounter(), 6);

  auto* d = static_cast<frmOSDropChart*>(WindowRegistry::open("frmOSDropChart"));
  d->DTCan->setDate(d1);
  d->DTCanto->setDate(d3);
  d->CmShow->click();
  ReportSheet& ds = d->FBook->sheet();
  EXPECT_EQ(ds.text(5, ChartCol::Name), "Kottayam");
  // JX2 and JX8. The third order without copies, JX7, belongs to U02 and so is not in this row.
  EXPECT_EQ(ds.number(5, d->chart().firstStatusCol()), 2);
  plat().answer(true);
  d->FBook_DblClick(5, d->chart().firstStatusCol());
  auto* drops = static_cast<frmOSDropDetails*>(openWindowNamed("frmOSDropDetails"));
  ASSERT_NE(drops, nullptr);
  ReportSheet& dl = drops->FbScheme->sheet();
  // The drop list has three columns fewer than the 32 of the sales list; the layout test below
  // shows which.
  EXPECT_EQ(dl.columnCount(), 29);
  // The drop list heads its groups with the unit's name, where the sales list above uses the code.
  EXPECT_EQ(dl.text(5, 1), "Kottayam");
  EXPECT_EQ(dl.text(6, OrderDetailsCol::Status), "Paused");
  EXPECT_EQ(dl.text(6, OrderDetailsCol::LiveStatus), "Paused");
  // One heading row and two orders, in rows 5 to 7.
  EXPECT_EQ(drops->rowCounter(), 7);
  // Empties the messages gathered while the windows were opened, so that the check after the click
  // sees only what the export itself reports.
  plat().clear();
  plat().saveAnswer = tmp.filePath("drops.xlsx");
  drops->CmExcel->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_FALSE(dl.showGridLines()) << "the screen keeps its plain look after the export";
}

// The total row of a chart by region or by promoter counts the unit's orders of no region or
// promoter too, and the list behind it lists them, so the list is the figure; the lists filter
// by their own statuses: "Billed" takes started orders without copies as well, "Approved" only
// orders whose start flag is 0.
TEST_F(OrderDrill, TotalsCountTheOrdersOfNoRegionAndTheListsFilterByTheirOwnStatuses) {
  // Runs a list and returns its order codes, which are in cell 1 of each row. They are sorted as
  // text so that the comparison does not depend on the list's own order; this puts JX10 between
  // JX1 and JX2.
  const auto codes = [&](const DrillFilter& f, bool dropped) {
    QStringList out;
    for (const OrderDetailRow& r : orderDetails(db(), f, dropped, WorkingYear::current())) out << r.cells[1];
    out.sort();
    return out;
  };
  for (ChartGrouping g : {ChartGrouping::Region, ChartGrouping::Promoter}) {
    SCOPED_TRACE(int(g));
    const ChartSelection s = selection(g);
    for (bool dropped : {false, true}) {
      ReportSheet sheet;
      ChartSheet chart(sheet, dropped ? dropChartColumns(g, 2000) : salesChartColumns(g));
      ASSERT_TRUE(chart.prepare(s.from, s.to, workingTitleNames(), "t"));
      if (dropped)
        writeDropChart(chart, droppedOrderCounts(db(), s), "t");
      else
        writeSalesChart(chart, orderDayCounts(db(), s), orderStatusCounts(db(), s), "t", false);
      const int C = chart.firstStatusCol();
      int t = 5;
      qint64 rows = 0;
      // Adds up the group rows until the total row is reached, leaving t on that row for the
      // checks below.
      for (; sheet.text(t, ChartCol::Name) != "Total"; ++t) rows += qint64(sheet.number(t, C));
      // JX8 has neither region nor promoter; it is dropped too.
      EXPECT_EQ(qint64(sheet.number(t, C)), rows + 1) << dropped;
      // The filter is taken from the total row. In the drop chart by region, the rows hold only
      // JX2 of E1, so they add up to 1, while the total and its list hold 2 with JX8.
      const auto f = drillFilter(dropped ? ChartKind::OrdersDrop : ChartKind::Sales, chart, s, t, C);
      ASSERT_TRUE(f);
      const QStringList listed = codes(*f, dropped);
      EXPECT_TRUE(listed.contains("JX8")) << dropped;
      EXPECT_EQ(listed.size(), rows + 1) << dropped;
    }
  }

  // Added only after the charts have been checked, so their figures do not include it. With start
  // flag 2 it must appear under neither "Approved" nor "Billed".
  Order odd;  // approved, with a start flag neither 0 nor 1
  odd.code = "JX10";
  odd.canvassed = d1;
  odd.started = 2;
  odd.copies = 1;
  addOrder(odd);
  DrillFilter f = unitOrders();
  // "Fresh" is empty because JX3, the only started order that still has copies, is of type 1,
  // which is listed under "Retained". The lower-case "approved" matches no status: it narrows
  // nothing to approved orders and lists all of U01 except JX9, whose CRM flag is 3.
  const struct {
    QString status;
    QStringList listed;
  } cases[]{{"Approved", {"JX6"}},
            {"Billed", {"JX2", "JX3", "JX8"}},
            {"Paused", {"JX2", "JX8"}},
            {"Not Contacted", {"JX1"}},
            {"Fresh", {}},
            {"Retained", {"JX3"}},
            {"approved", {"JX1", "JX10", "JX2", "JX3", "JX4", "JX5", "JX6", "JX8"}}};
  for (const auto& c : cases) {
    f.status = c.status;
    EXPECT_EQ(codes(f, false), c.listed) << c.status.toStdString();
  }
  // The drop list has no fresh or retained filter.
  f.status = "Retained";
  // Both orders are of type 0, so a filter that did apply "Retained" would leave this list empty.
  EXPECT_EQ(codes(f, true), (QStringList{"JX2", "JX8"}));
}

// A subscriber found nowhere leaves the phone empty; a staff canvasser or servicer shows the
// department's name, "0" for a department without a name, nothing without a department row.
TEST_F(OrderDrill, PhoneAndDepartmentsOfTheDetailsList) {
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_phone) VALUES"
            " ('U01', 'SUB1', 'READER', '944')");
  // Only JX3 is tied to the new subscriber. JX1 and JX6 keep codes without a subscriber row and
  // must show an empty phone.
  db().exec("UPDATE circ_jx SET jx_sub_code = 'SUB1' WHERE jx_code = 'JX3'");
  // The column must accept NULL before the nameless department D2 can be inserted below.
  db().exec("ALTER TABLE " + qualified(hrDb, "hr_department") + " MODIFY dept_name VARCHAR(100) NULL");
  // One employee for each outcome: D1 has a name, D2 has a row without a name, and D3 gets no
  // department row at all.
  db().exec("INSERT INTO " + qualified(hrDb, "hr_employee") + " (emp_slno, emp_name, emp_dept_code) VALUES"
            " ('E1', 'NAMED', 'D1'), ('E2', 'NAMELESS', 'D2'), ('E3', 'NO ROW', 'D3')");
  db().exec("INSERT INTO " + qualified(hrDb, "hr_department") + " (dept_code, dept_name) VALUES"
            " ('D1', 'CIRCULATION'), ('D2', NULL)");
  db().exec("UPDATE circ_jx SET jx_can_by = 4, jx_can_code = 'E1', jx_service_by = 1, jx_service_code = 'E2'"
            " WHERE jx_code = 'JX1'");
  // Two ways to end up blank: E3 exists but its department does not, and E9 is not an employee at
  // all.
  db().exec("UPDATE circ_jx SET jx_can_by = 4, jx_can_code = 'E3', jx_service_by = 1, jx_service_code = 'E9'"
            " WHERE jx_code = 'JX3'");
  // E1 is a valid employee with a named department, yet both cells must stay blank, because the
  // canvasser kind is not 4 and the servicer kind is not 1. The code alone does not make someone
  // staff.
  db().exec("UPDATE circ_jx SET jx_can_by = 0, jx_can_code = 'E1', jx_service_by = 2, jx_service_code = 'E1'"
            " WHERE jx_code = 'JX6'");
  DrillFilter f = unitOrders();
  QStringList shown;
  // The cells picked are the order code, the phone, the canvasser's department and the servicer's
  // department. These indexes count the row's own cells and differ from the column numbers on the
  // sheet. The result is not sorted, so the order of the list is checked as well.
  for (const OrderDetailRow& r : orderDetails(db(), f, false, WorkingYear::current()))
    if (QStringList{"JX1", "JX3", "JX6"}.contains(r.cells[1]))
      shown << QStringList{r.cells[1], r.cells[6], r.cells[14], r.cells[16]}.join('|');
  EXPECT_EQ(shown, (QStringList{"JX1||CIRCULATION|0", "JX3|    944||", "JX6|||"}));
}

// The lists behind a chart's figures: the title block, the captions in row 4 with their widths,
// the captions in Arial 8 bold, boxed, on grey, and the leading three columns frozen with the
// rows above the list, before a list and after one.
TEST_F(OrderDrill, TheDrillListsKeepTheirCaptionsWidthsAndFrozenColumns) {
  using Columns = QList<QPair<QString, int>>;
  // Captions are compared to the letter, including the trailing space in "Subscriber Name ".
  // Several occur twice, such as "Status", "Sl No" and "Department", so a column is known by its
  // position and not by its caption.
  const Columns sales = {{"Sl No", 1500},         {"Sale Type", 5000},     {"Code", 3500},
                         {"Status", 3500},        {"Canvassed Date", 3500}, {"Created Date", 3500},
                         {"Subscriber Name ", 4500}, {"Address", 8800},     {"Phone", 4500},
                         {"Copies", 1500},        {"Start Date", 4000},    {"Agent Code", 3800},
                         {"Agent Name", 6800},    {"Status", 1800},        {"Remarks", 5000},
                         {"Sl No", 5000},         {"Canvassed By", 7000},  {"Department", 7000},
                         {"Serviced By", 7000},   {"Department", 7000},    {"Status By", 3000},
                         {"Status Date", 3000},   {"CRM Comments", 15000}, {"Updated by", 3000},
                         {"Updated Time", 3000},  {"CIRC Comments", 15000}, {"Updated by", 3000},
                         {"Updated Time", 3000},  {"Unit", 3000},          {"Region", 8000},
                         {"Promoter", 8000},      {"Type", 3000}};
  // Keeps the first 18 columns, skips "Serviced By" and its "Department", then takes 11 more and
  // so leaves off the closing "Type": 18 + 11 = 29.
  Columns dropped = sales.mid(0, 18) + sales.mid(20, 11);
  const Columns pure = {{"Sl No", 1500},    {"Sale Type", 5000},       {"Code ", 2500},
                        {"Agent Name", 6000}, {"Location", 4500},      {"Phone", 6500},
                        {"Copies", 2000},   {"Subscriber Code", 3500}, {"Subscriber Name ", 6500},
                        {"Address", 8800},  {"Phone", 4500},           {"Unit", 3000},
                        {"Region", 8000},   {"Promoter", 8000}};
  struct Case {
    const char* window;
    Columns columns;
  } cases[] = {{"frmOtherSalesDetails", sales}, {"frmOSDropDetails", dropped}, {"frmPureSaleDCList", pure}};
  SheetFont head = arial8(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // The three windows share this base class, which lets one loop check them all. The cast gives
    // null if a window is of another class.
    auto* list = qobject_cast<DrillListForm*>(WindowRegistry::open(c.window));
    ASSERT_NE(list, nullptr);
    // The layout is checked twice because filling the list rewrites the sheet, and the captions,
    // widths and frozen area must survive that.
    for (const bool listed : {false, true}) {
      SCOPED_TRACE(listed ? "after a list" : "before a list");
      if (listed) list->SetValues(unitOrders());
      const ReportSheet& s = list->FbScheme->sheet();
      // Must stop the test on a mismatch, since the loop below uses the sheet's column count to
      // index the expected columns. Sheet columns count from 1 and the list from 0, hence the col
      // - 1.
      ASSERT_EQ(s.columnCount(), int(c.columns.size()));
      for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.style(r, 1).font, ReportFonts::title(r)) << r;
      EXPECT_EQ(s.rowHeight(1), 500);
      EXPECT_EQ(s.frozenRows(), DrillListForm::kHeaderRow);
      EXPECT_EQ(s.frozenColumns(), 3);
      for (int col = 1; col <= s.columnCount(); ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(s.text(DrillListForm::kHeaderRow, col), c.columns[col - 1].first);
        EXPECT_EQ(s.columnWidth(col), c.columns[col - 1].second);
        const CellStyle& caption = s.style(DrillListForm::kHeaderRow, col);
        EXPECT_EQ(caption.font, head);
        EXPECT_EQ(caption.borders, quint8(EdgeAll));
        EXPECT_TRUE(caption.filled);
        EXPECT_EQ(caption.fill, Rgb(SheetColor::LightGrey));
        EXPECT_EQ(caption.hAlign, HAlign::General);
      }
    }
    delete list;
  }
}

}  // namespace
}  // namespace circ::test

// The order charts' figures and the lists behind them: in every grouping, every counted cell of
// the sales copy chart, the copy-type chart and the orders drop chart lists as many orders as it
// shows; and the details windows show those orders.
#include <gtest/gtest.h>

#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ChartFixture.h"
#include "othersales/core/OrderDetails.h"
#include "othersales/ui/OrderDetailsForm.h"
#include "othersales/ui/frmOSCharts.h"

namespace circ::test {
namespace {

const QDate d1(2012, 6, 1), d2(2012, 6, 2), d3(2012, 6, 3);

class OrderDrill : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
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
    s.units = g == ChartGrouping::Region || g == ChartGrouping::Promoter ? QList<ChartRowHead>{{"U01", "Kottayam"}}
                                                                         : bothUnits();
    s.saleTypes = saleTypes();
    return s;
  }
  void TearDown() override {
    for (const char* name : {"frmOSChart", "frmOSDropChart", "frmOtherSalesDetails", "frmOSDropDetails"})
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
    ChartColumns cols = c.kind == ChartKind::Sales      ? salesChartColumns(c.grouping)
                        : c.kind == ChartKind::CopyType ? copyTypeChartColumns()
                                                        : dropChartColumns(c.grouping, 2000);
    ChartSheet chart(sheet, cols);
    ASSERT_TRUE(chart.prepare(s.from, s.to, "t"));
    const bool dropped = c.kind == ChartKind::OrdersDrop;
    if (dropped)
      writeDropChart(chart, droppedOrderCounts(db(), s), "t");
    else
      writeSalesChart(chart, orderDayCounts(db(), s), orderStatusCounts(db(), s), "t", c.kind == ChartKind::CopyType);
    int cells = 0;
    const int lastFigure = dropped ? chart.firstStatusCol() : chart.columnOf(c.kind == ChartKind::CopyType ? "Total" : "Retained");
    for (int r = 5; r <= sheet.rowCount(); ++r)
      for (int col = 3; col <= lastFigure; ++col) {
        const QString h = sheet.text(4, col);
        if (!sheet.isNumber(r, col) || h == "Days" || h == "CP/Day") continue;
        const auto f = drillFilter(c.kind, chart, s, r, col);
        ASSERT_TRUE(f) << h.toStdString();
        // The lists' "Billed" takes the started orders whose copies are gone too: the row's
        // "Paused" figure beside its "Billed" one.
        const qint64 expected =
            qint64(sheet.number(r, col)) + (h == "Billed" ? qint64(sheet.number(r, chart.columnOf("Paused"))) : 0);
        EXPECT_EQ(orderDetails(db(), *f, dropped).size(), expected)
            << int(c.kind) << "/" << int(c.grouping) << " " << sheet.text(r, 2).toStdString() << " " << h.toStdString();
        ++cells;
      }
    EXPECT_GT(cells, 2) << int(c.kind) << "/" << int(c.grouping);
  }
}

TEST_F(OrderDrill, TheChartWindowsHandTheirFiguresToTheDetails) {
  auto* w = static_cast<frmOSChart*>(WindowRegistry::open("frmOSChart"));
  EXPECT_EQ(w->GrUnit->rowCount(), 2) << "one row per unit";
  EXPECT_TRUE(w->OpCan->isChecked());
  w->DTCan->setDate(d1);
  w->DTCanto->setDate(d3);
  w->ChkSaleType->setChecked(true);
  w->CmShow->click();
  ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(5, 2), "Pure Sale");
  const int pending = w->chart().columnOf("Pending");
  EXPECT_EQ(s.number(5, pending), 1);
  plat().answer(true);
  w->FBook_DblClick(5, pending);
  auto* list = static_cast<frmOtherSalesDetails*>(openWindowNamed("frmOtherSalesDetails"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->values().status, "Pending");
  EXPECT_EQ(list->values().reportType, 3);
  ReportSheet& l = list->FbScheme->sheet();
  EXPECT_EQ(l.text(5, 1), "U01") << "unit groups are headed by their code";
  EXPECT_EQ(l.text(6, 3), "JX5");
  EXPECT_EQ(l.text(6, 4), "PENDING");
  EXPECT_EQ(l.style(6, 3).font.colour, 0x808000u);
  EXPECT_EQ(list->rowCounter(), 6);

  auto* d = static_cast<frmOSDropChart*>(WindowRegistry::open("frmOSDropChart"));
  d->DTCan->setDate(d1);
  d->DTCanto->setDate(d3);
  d->CmShow->click();
  ReportSheet& ds = d->FBook->sheet();
  EXPECT_EQ(ds.text(5, 2), "Kottayam");
  EXPECT_EQ(ds.number(5, d->chart().firstStatusCol()), 2);
  plat().answer(true);
  d->FBook_DblClick(5, d->chart().firstStatusCol());
  auto* drops = static_cast<frmOSDropDetails*>(openWindowNamed("frmOSDropDetails"));
  ASSERT_NE(drops, nullptr);
  ReportSheet& dl = drops->FbScheme->sheet();
  EXPECT_EQ(dl.columnCount(), 29);
  EXPECT_EQ(dl.text(5, 1), "Kottayam");
  EXPECT_EQ(dl.text(6, 4), "Paused");
  EXPECT_EQ(dl.text(6, 14), "Paused");
  EXPECT_EQ(drops->rowCounter(), 7);
  plat().clear();
  plat().saveAnswer = tmp.filePath("drops.xlsx");
  drops->CmExcel->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_FALSE(dl.showGridLines()) << "the screen keeps its plain look after the export";
}

}  // namespace
}  // namespace circ::test

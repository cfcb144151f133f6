/*
 * Defines three chart windows that differ in their setup, their reader and the list a drill-down
 * opens. Reading and drawing are two separate steps: the reader returns a function that queries
 * the database, and that one returns a second function that fills the sheet from the counts
 * already read. The selection is copied into both, so later changes to the form's fields do not
 * reach a chart under way.
 */
#include "othersales/ui/frmOSCharts.h"

#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ui/OrderDetailsForm.h"

namespace circ {

namespace {

// Sales is the one kind with the sale type grouping and without blank unit rows; the other two get
// 9. Copy type alone has no groupings at all.
DayChartForm::Setup setup(ChartKind kind, const QString& caption) {
  DayChartForm::Setup s;
  s.kind = kind;
  s.caption = caption;
  s.groupings = kind != ChartKind::CopyType;
  s.saleTypeGrouping = kind == ChartKind::Sales;
  s.unitBlankRows = kind == ChartKind::Sales ? 0 : 9;
  return s;
}

void handOver(const QString& window, const DrillFilter& f) {
  // The cast gives null when the window did not open or is not a drill list; the filter is then
  // dropped and nothing else happens.
  if (auto* list = qobject_cast<DrillListForm*>(WindowRegistry::open(window))) list->SetValues(f);
}

std::function<DayChartForm::Fill(Db&)> salesChart(const ChartSelection& s, bool copyType) {
  return [s, copyType](Db& db) -> DayChartForm::Fill {
    // The two counts are read in the capture list, that is, when the outer function runs with its
    // database. The returned function owns the results and needs no connection any more.
    return [s, copyType, days = orderDayCounts(db, s), statuses = orderStatusCounts(db, s)](ChartSheet& chart) {
      return writeSalesChart(chart, days, statuses, salesChartTitle(s.dateKind, s.from, s.to), copyType);
    };
  };
}

}  // namespace

frmOSChart::frmOSChart() : DayChartForm(setup(ChartKind::Sales, "Sales Copy Chart")) {}
std::function<DayChartForm::Fill(Db&)> frmOSChart::reader(const ChartSelection& s) { return salesChart(s, false); }
void frmOSChart::openDetails(const DrillFilter& f) { handOver("frmOtherSalesDetails", f); }

frmOSChartCopyType::frmOSChartCopyType() : DayChartForm(setup(ChartKind::CopyType, "Sales Copy Chart")) {}
std::function<DayChartForm::Fill(Db&)> frmOSChartCopyType::reader(const ChartSelection& s) { return salesChart(s, true); }
void frmOSChartCopyType::openDetails(const DrillFilter& f) { handOver("frmOtherSalesDetails", f); }

frmOSDropChart::frmOSDropChart() : DayChartForm(setup(ChartKind::OrdersDrop, "Sales Copy Drop Chart")) {}
std::function<DayChartForm::Fill(Db&)> frmOSDropChart::reader(const ChartSelection& s) {
  return [s](Db& db) -> Fill {
    // Same split as in salesChart: the dropped orders are read while this capture is made, and the
    // inner function just writes them.
    return [s, drops = droppedOrderCounts(db, s)](ChartSheet& chart) {
      return writeDropChart(chart, drops, salesChartTitle(s.dateKind, s.from, s.to));
    };
  };
}
void frmOSDropChart::openDetails(const DrillFilter& f) { handOver("frmOSDropDetails", f); }

CIRC_REGISTER_WINDOW(frmOSChart);
CIRC_REGISTER_WINDOW(frmOSChartCopyType);
CIRC_REGISTER_WINDOW(frmOSDropChart);

}  // namespace circ

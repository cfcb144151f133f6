#include "othersales/ui/frmOSCharts.h"

#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ui/OrderDetailsForm.h"

namespace circ {

namespace {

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
  if (auto* list = qobject_cast<DrillListForm*>(WindowRegistry::open(window))) list->SetValues(f);
}

int salesChart(ChartSheet& chart, const ChartSelection& s, bool copyType) {
  return writeSalesChart(chart, orderDayCounts(Db::shared(), s), orderStatusCounts(Db::shared(), s),
                         salesChartTitle(s.dateKind, s.from, s.to), copyType);
}

}  // namespace

frmOSChart::frmOSChart() : DayChartForm(setup(ChartKind::Sales, "Sales Copy Chart")) {}
int frmOSChart::build(ChartSheet& chart, const ChartSelection& s) { return salesChart(chart, s, false); }
void frmOSChart::openDetails(const DrillFilter& f) { handOver("frmOtherSalesDetails", f); }

frmOSChartCopyType::frmOSChartCopyType() : DayChartForm(setup(ChartKind::CopyType, "Sales Copy Chart")) {}
int frmOSChartCopyType::build(ChartSheet& chart, const ChartSelection& s) { return salesChart(chart, s, true); }
void frmOSChartCopyType::openDetails(const DrillFilter& f) { handOver("frmOtherSalesDetails", f); }

frmOSDropChart::frmOSDropChart() : DayChartForm(setup(ChartKind::OrdersDrop, "Sales Copy Drop Chart")) {}
int frmOSDropChart::build(ChartSheet& chart, const ChartSelection& s) {
  return writeDropChart(chart, droppedOrderCounts(Db::shared(), s), salesChartTitle(s.dateKind, s.from, s.to));
}
void frmOSDropChart::openDetails(const DrillFilter& f) { handOver("frmOSDropDetails", f); }

CIRC_REGISTER_WINDOW(frmOSChart);
CIRC_REGISTER_WINDOW(frmOSChartCopyType);
CIRC_REGISTER_WINDOW(frmOSDropChart);

}  // namespace circ

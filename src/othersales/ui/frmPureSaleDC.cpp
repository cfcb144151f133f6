#include "othersales/ui/frmPureSaleDC.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ui/frmPureSaleDCList.h"

namespace circ {

namespace {
DayChartForm::Setup setup() {
  DayChartForm::Setup s;
  s.kind = ChartKind::CopiesDrop;
  s.caption = "Pure Sales Copy Drop Chart";
  s.createdDates = false;
  s.regionText = "Region ";
  s.promoterText = "Promoter ";
  s.amendmentCopyTypes = true;
  s.avoidAuto = true;
  return s;
}
}  // namespace

frmPureSaleDC::frmPureSaleDC() : DayChartForm(setup()) {}

int frmPureSaleDC::build(ChartSheet& chart, const ChartSelection& s) {
  return writeDropChart(chart, pureSaleDrops(Db::shared(), s),
                        "Sales Copy Drop Chart From " + shortDate(s.from) + " To " + shortDate(s.to));
}

void frmPureSaleDC::openDetails(const DrillFilter& f) {
  if (auto* list = qobject_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"))) list->SetValues(f);
}

CIRC_REGISTER_WINDOW(frmPureSaleDC);

}  // namespace circ

/*
 * Configures the shared day chart form for copy drops. setup() hands the base its captions and
 * switches, reader() reads the drops and returns the step that writes them into the sheet, and
 * openDetails() passes a figure's filter on to the drop list.
 */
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

std::function<DayChartForm::Fill(Db&)> frmPureSaleDC::reader(const ChartSelection& s) {
  // The selection is captured by value because both lambdas run after this call has returned.
  return [s](Db& db) -> Fill {
    return [s, drops = pureSaleDrops(db, s)](ChartSheet& chart) {
      return writeDropChart(chart, drops, "Sales Copy Drop Chart From " + shortDate(s.from) + " To " + shortDate(s.to));
    };
  };
}

void frmPureSaleDC::openDetails(const DrillFilter& f) {
  if (auto* list = qobject_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"))) list->SetValues(f);
}

CIRC_REGISTER_WINDOW(frmPureSaleDC);

}  // namespace circ

/*
 * Configures the shared multi-day form as its older kind, with groups lacking members also
 * offered, and adds the printing of the despatch sheet as it stands in FBook, without a new
 * reading.
 */
#include "printorder/ui/frmrptSevenDayLNHPrintOrder.h"

#include "common/core/PrnReport.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
MultiDayForm::Setup setup() {
  MultiDayForm::Setup s;
  s.kind = MultiDayKind::Older;
  s.groupsWithMembersOnly = false;
  return s;
}
}  // namespace

frmrptSevenDayLNHPrintOrder::frmrptSevenDayLNHPrintOrder() : MultiDayForm(setup()) {
  setObjectName("frmrptSevenDayLNHPrintOrder");
}

void frmrptSevenDayLNHPrintOrder::PrintDespatchList() {
  printSheet(FBook->sheet(), multiDayDespatchList(FBook->sheet(), shownSpec_));
}

CIRC_REGISTER_WINDOW(frmrptSevenDayLNHPrintOrder);

}  // namespace circ

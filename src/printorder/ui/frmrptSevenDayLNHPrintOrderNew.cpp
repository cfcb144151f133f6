/*
 * Configures the shared multi-day form as its newer kind, with the choice between agents and
 * stalls; all behaviour comes from the base, which receives the settings at construction.
 */
#include "printorder/ui/frmrptSevenDayLNHPrintOrderNew.h"

#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
MultiDayForm::Setup setup() {
  MultiDayForm::Setup s;
  s.kind = MultiDayKind::Newer;
  s.stallChoice = true;
  s.promotersOfDailyOrEvening = true;
  return s;
}
}  // namespace

frmrptSevenDayLNHPrintOrderNew::frmrptSevenDayLNHPrintOrderNew() : MultiDayForm(setup()) {
  setObjectName("frmrptSevenDayLNHPrintOrderNew");
}

CIRC_REGISTER_WINDOW(frmrptSevenDayLNHPrintOrderNew);

}  // namespace circ

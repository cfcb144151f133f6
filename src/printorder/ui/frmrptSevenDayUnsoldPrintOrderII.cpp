/*
 * Configures the shared multi-day form for unsold copies; reading, layout and export are left to
 * the base.
 */
#include "printorder/ui/frmrptSevenDayUnsoldPrintOrderII.h"

#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
// The base constructor needs the finished settings, so they are put together in a free function
// that uses nothing of the form. Fields not set here keep the defaults of Setup.
MultiDayForm::Setup setup() {
  MultiDayForm::Setup s;
  s.caption = QStringLiteral("Multi Days Unsold  Print Order ");
  s.kind = MultiDayKind::Unsold;
  s.stallChoice = true;
  s.groupCaption = QStringLiteral("Groups");
  s.groupHeaders = {QStringLiteral("Code"), QStringLiteral("Group Name")};
  s.groupsWithMembersOnly = false;
  s.groupsOfWorkingUnit = true;
  s.despatchTab = QStringLiteral("Multiple Days Unsold Print Order");
  s.summaryTab = QStringLiteral("Multiple Days Unsold Print Order Summary");
  s.exportWorkingUnit = true;
  return s;
}
}  // namespace

frmrptSevenDayUnsoldPrintOrderII::frmrptSevenDayUnsoldPrintOrderII() : MultiDayForm(setup()) {
  setObjectName("frmrptSevenDayUnsoldPrintOrderII");
}

CIRC_REGISTER_WINDOW(frmrptSevenDayUnsoldPrintOrderII);

}  // namespace circ

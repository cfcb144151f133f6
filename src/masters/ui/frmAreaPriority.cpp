#include "masters/ui/frmAreaPriority.h"

#include "common/ui/WindowRegistry.h"
#include "masters/core/AreaPriority.h"

namespace circ {

frmAreaPriority::frmAreaPriority(QWidget* parent)
    : PriorityReorderForm("Area Priority", "Reset Area Priority", {"Area", "Priority"}, parent) {
  setObjectName("frmAreaPriority");
  FillList();
}

PriorityTarget frmAreaPriority::target() const { return areaPriorityTarget(WorkingYear::current()); }

CIRC_REGISTER_WINDOW(frmAreaPriority);

}  // namespace circ

#pragma once
// The order of the areas of the year's unit and product (`area_priority` of `circ_area`),
// which the print orders that group by area follow.
#include "common/core/PriorityStore.h"
#include "common/core/WorkingContext.h"

namespace circ {

PriorityTarget areaPriorityTarget(const WorkingYear& year);

}  // namespace circ

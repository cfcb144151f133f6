#pragma once
// The order of the areas of the working unit and product (`area_priority` of `circ_area`),
// which the print orders that group by area follow.
#include "common/core/PriorityStore.h"

namespace circ {

PriorityTarget areaPriorityTarget();

}  // namespace circ

#pragma once
// The year guard of the windows: for the year they work in.
#include "common/core/Audit.h"
#include "common/core/WorkingContext.h"

namespace circ {

// False, after the refusal, when the working year is not the default year.
inline bool yearOpenForChanges() { return yearOpenForChanges(ctx().FinDefault); }

}  // namespace circ

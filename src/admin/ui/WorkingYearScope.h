#pragma once
// The year a carry-over of the windows works in: that of the working context.
#include "admin/core/YearTransfer.h"
#include "common/core/WorkingContext.h"

namespace circ {

// The working year, its user, and whether it is the installation's default year.
inline YearScope workingYearScope() {
  return YearScope::of(WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
}

}  // namespace circ

#pragma once
// The amendment rows the windows read: those of the working context.
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

// The working year, unit and product; flagged rows count for a user who holds the flag.
inline CopiesScope workingCopiesScope() {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.UnitCode, c.ProductCode, c.UserTypeFlag, {}, WorkSession::current()};
}

}  // namespace circ

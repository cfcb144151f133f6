#include "common/core/WorkingContext.h"

namespace circ {

namespace {
WorkingContext g_ctx;
}

WorkingContext& ctx() { return g_ctx; }
void resetContext() { g_ctx = WorkingContext{}; }

QString& WorkingContext::lookupResult(int i) {
  switch (i) {
    case 1: return LookupResult1;
    case 2: return LookupResult2;
    case 3: return LookupResult3;
    case 4: return LookupResult4;
    case 5: return LookupResult5;
    case 6: return LookupResult6;
    default: return LookupResult7;
  }
}

void WorkingContext::clearLookupResults() {
  for (int i = 1; i <= 7; ++i) lookupResult(i).clear();
}

}  // namespace circ

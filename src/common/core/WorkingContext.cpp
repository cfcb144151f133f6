/*
 * Keeps one context for the process and, per thread, a pointer to the session that
 * WorkerThreadMark sets. On a marked thread ctx() still returns the shared context, but counts the
 * reading and runs the hook; workingUserId and workingSeriesSchema answer from the session,
 * uncounted.
 */
#include "common/core/WorkingContext.h"
#include "common/core/WorkerSession.h"

#include <atomic>

namespace circ {

namespace {
WorkingContext g_ctx;
thread_local const WorkSession* t_worker = nullptr;
std::atomic<int> g_workerReads{0};
std::atomic<void (*)()> g_hook{nullptr};
}  // namespace

WorkingContext& ctx() {
  if (t_worker) {
    ++g_workerReads;
    // Loaded once, so a hook cleared between the test and the call cannot leave a null call.
    if (void (*hook)() = g_hook.load()) hook();
  }
  return g_ctx;
}

WorkingYear WorkingYear::current() {
  const WorkingContext& c = ctx();
  return {c.UnitCode, c.ProductCode, c.FinDb, c.FinDb2, c.MasterDb, c.AccDb, c.AccPrevDb, c.HrDb, c.CrmDb};
}
// Read through ctx(), so that a worker asking it is counted as any reading of the context there.
WorkSession WorkSession::current() {
  const WorkingContext& c = ctx();
  return {c.UserId, c.UserTypeFlag, c.FinDb2};
}
QString workingUserId() { return t_worker ? t_worker->userId : g_ctx.UserId; }
QString workingSeriesSchema() { return t_worker ? t_worker->seriesSchema : g_ctx.FinDb2; }

WorkerThreadMark::WorkerThreadMark(WorkSession session) : previous_(t_worker), session_(std::move(session)) {
  // Points into this object: nested marks must end in reverse order, on the thread that made them,
  // or t_worker dangles.
  t_worker = &session_;
}
WorkerThreadMark::~WorkerThreadMark() { t_worker = previous_; }
const WorkSession* workerSession() { return t_worker; }
// Reads and zeroes in one step, so a reading counted meanwhile is kept for the next call.
int takeContextReadsOnWorkers() { return g_workerReads.exchange(0); }
void setContextReadHook(void (*hook)()) { g_hook = hook; }
void resetContext() { g_ctx = WorkingContext{}; }

QString& WorkingContext::lookupResult(int i) {
  switch (i) {
    case 1: return LookupResult1;
    case 2: return LookupResult2;
    case 3: return LookupResult3;
    case 4: return LookupResult4;
    case 5: return LookupResult5;
    case 6: return LookupResult6;
    // Any number outside 1 to 6 lands here: 0 or 9 gives the seventh slot.
    default: return LookupResult7;
  }
}

void WorkingContext::clearLookupResults() {
  for (int i = 1; i <= 7; ++i) lookupResult(i).clear();
}

}  // namespace circ

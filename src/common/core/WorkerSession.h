#pragma once
// Which worker the calling thread is, for code that hands a worker's readings to threads of its
// own (the pooled reading connections), so that they read as that worker does.
#include "common/core/WorkingContext.h"

namespace circ {

// The session of the worker the calling thread is, or null on the windows' thread.
const WorkSession* workerSession();

}  // namespace circ

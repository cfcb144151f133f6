#pragma once
// A report built on a worker thread is asked to stop when its window closes or its choices change
// under it: the build looks at the flag between its queries and gives up with BuildCancelled.
#include <atomic>

namespace circ {

struct BuildCancelled {};

inline void stopIfAsked(const std::atomic_bool* stop) {
  if (stop && stop->load()) throw BuildCancelled{};
}

}  // namespace circ

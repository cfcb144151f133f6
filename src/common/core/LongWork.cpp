#include "common/core/LongWork.h"

#include <exception>

namespace circ {

namespace {

thread_local LongWorkRunner* runner = nullptr;
// The stop of the long work this thread runs now (a nested call runs under it).
thread_local BuildControl* running = nullptr;

struct Running {
  explicit Running(BuildControl& c) : previous(running) { running = &c; }
  ~Running() { running = previous; }
  BuildControl* previous;
};

}  // namespace

void runLongWork(const LongWorkFn& work) {
  if (running) {
    work(*running);
    return;
  }
  if (!runner) {
    BuildControl here;
    const Running r(here);
    work(here);
    return;
  }
  // The work's own failure crosses back to this thread whole; only its stop ends the run.
  std::exception_ptr failure;
  LongWorkRunner* const by = runner;
  // The runner's action must not hand a nested run to itself while it waits.
  runner = nullptr;
  bool ended = false;
  try {
    ended = by->runLong([&work, &failure](BuildControl& control) {
      const Running r(control);
      try {
        work(control);
      } catch (const BuildCancelled&) {
        throw;
      } catch (...) {
        failure = std::current_exception();
      }
    });
  } catch (...) {
    runner = by;
    throw;
  }
  runner = by;
  if (failure) std::rethrow_exception(failure);
  if (!ended) throw BuildCancelled{};
}

bool longWorkRunsApart() { return runner && !running; }

LongWorkScope::LongWorkScope(LongWorkRunner* r) : previous_(runner) { runner = r; }
LongWorkScope::~LongWorkScope() { runner = previous_; }

}  // namespace circ

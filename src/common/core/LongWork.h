#pragma once
// Long work of a window's action that needs neither a widget nor a connection: writing an
// export's file, laying a printout out and writing its file. While a window's action runs, the
// window hands it to its worker (ReportForm): the window keeps repainting and shows what is done,
// its action waits for the end, and Cancel, Esc or closing the window stop it. Elsewhere (no
// window's action, a program without windows) it runs here, at once, and is never stopped.
//
// The work reads what it was handed, never a widget; what it writes it writes whole or not at
// all (a file is written aside and renamed once complete), so a stop leaves nothing half done.
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "common/core/BuildStop.h"

namespace circ {

using LongWorkFn = std::function<void(BuildControl& control)>;

// Runs `work` as above and returns once it has ended. A stop throws BuildCancelled here, on the
// caller's thread (the window's action gives up: ReportForm takes it without a word); so does
// whatever else the work threw. Called from inside such work, it runs at once under the same stop.
void runLongWork(const LongWorkFn& work);

// What `make()` gives, made as long work (the lines of a printout, say).
template <class Make>
auto madeAsLongWork(Make make) {
  std::optional<decltype(make())> made;
  runLongWork([&made, &make](BuildControl&) { made.emplace(make()); });
  return std::move(*made);
}

// A window's worker would run long work now (else it runs here, at once).
bool longWorkRunsApart();

// What a window installs for the length of an action: how it runs long work.
class LongWorkRunner {
 public:
  virtual ~LongWorkRunner() = default;
  // Runs `work` and returns once it has ended: true when it ran to its end, false when stopped.
  // The work's own exceptions are its caller's (runLongWork catches them on the worker).
  virtual bool runLong(const LongWorkFn& work) = 0;
};

// Installs `runner` on this thread while it lives.
class LongWorkScope {
 public:
  explicit LongWorkScope(LongWorkRunner* runner);
  ~LongWorkScope();
  LongWorkScope(const LongWorkScope&) = delete;
  LongWorkScope& operator=(const LongWorkScope&) = delete;

 private:
  LongWorkRunner* previous_;
};

}  // namespace circ

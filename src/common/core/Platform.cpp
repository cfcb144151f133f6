#include "common/core/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace circ {

namespace {
// Used only before the windowed platform is installed (set-up tool, early start-up).
class ConsolePlatform : public Platform {
 public:
  void message(const QString& text, Icon, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  bool ask(const QString& text, Icon, Buttons, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return false;
  }
  bool openExternal(const QString&) override { return false; }
  void endProgram() override { std::exit(0); }
  QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};

ConsolePlatform g_console;
Platform* g_platform = nullptr;

Platform& installed() { return g_platform ? *g_platform : g_console; }

struct Held {
  QString text;
  Icon icon;
  QString title;
  // Asked for inside a transaction: a rerun of it says it again. One asked for between the
  // attempts (what became of an earlier save, told as the connection opens again) stays.
  bool ofTheAttempt = true;
};
// Per thread: a workstation thread's transactions hold only its own messages.
thread_local int t_open = 0;
thread_local int t_reruns = 0;
thread_local std::vector<Held> t_held;
// On a worker: where its messages are kept for the window's thread.
thread_local std::vector<messagehold::Kept>* t_kept = nullptr;

void deliver(const QString& text, Icon icon, const QString& title) {
  if (t_kept) t_kept->push_back({text, icon, title});
  else installed().message(text, icon, title);
}

void showHeld() {
  if (t_open > 0 || t_reruns > 0 || t_held.empty()) return;
  // Taken out first: a message shown may itself begin and end a transaction.
  std::vector<Held> held;
  held.swap(t_held);
  for (const Held& h : held) {
    try {
      deliver(h.text, h.icon, h.title);
    } catch (...) {
      // Shown from the end of a transaction (a destructor): nothing may leave it.
    }
  }
}

// What platform() hands out: the installed platform, with messages held during transactions.
class HoldingPlatform : public Platform {
 public:
  void message(const QString& text, Icon icon, const QString& title) override {
    if (t_open > 0 || t_reruns > 0) {
      t_held.push_back({text, icon, title, t_open > 0});
      return;
    }
    showHeld();
    deliver(text, icon, title);
  }
  bool ask(const QString& text, Icon icon, Buttons buttons, const QString& title) override {
    showHeld();
    if (t_kept) {
      t_kept->push_back({text, icon, title});
      return false;
    }
    return installed().ask(text, icon, buttons, title);
  }
  QDate today() const override { return installed().today(); }
  QDateTime now() const override { return installed().now(); }
  bool openExternal(const QString& location) override { return installed().openExternal(location); }
  void endProgram() override { installed().endProgram(); }
  QString saveFileName(const QString& caption, const QString& folder, const QString& suggested,
                       const QString& filter) override {
    return installed().saveFileName(caption, folder, suggested, filter);
  }
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return installed().openFileName(caption, folder, filter);
  }
  bool awaitsWork() const override { return installed().awaitsWork(); }
};

HoldingPlatform g_holding;
}  // namespace

Platform& platform() { return g_holding; }
void setPlatform(Platform* p) { g_platform = p; }

namespace messagehold {

KeepOnWorker::KeepOnWorker(std::vector<Kept>& into) : previous_(t_kept) { t_kept = &into; }
KeepOnWorker::~KeepOnWorker() { t_kept = previous_; }

void showKept(const std::vector<Kept>& kept) {
  for (const Kept& k : kept) platform().message(k.text, k.icon, k.title);
}

void transactionBegun() { ++t_open; }

void transactionEnded() {
  if (t_open > 0) --t_open;
  showHeld();
}

bool transactionOpen() { return t_open > 0; }

Reruns::Reruns() { ++t_reruns; }

Reruns::~Reruns() {
  --t_reruns;
  showHeld();
}

void Reruns::attemptBegins() { mark_ = t_held.size(); }

void Reruns::attemptRunAgain() {
  if (t_held.size() > mark_)
    t_held.erase(std::remove_if(t_held.begin() + std::ptrdiff_t(mark_), t_held.end(),
                                [](const Held& h) { return h.ofTheAttempt; }),
                 t_held.end());
  mark_ = t_held.size();
}

}  // namespace messagehold

}  // namespace circ

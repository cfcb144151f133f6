#include "common/core/Platform.h"

#include <cstdio>
#include <cstdlib>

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
}  // namespace

Platform& platform() { return g_platform ? *g_platform : g_console; }
void setPlatform(Platform* p) { g_platform = p; }

}  // namespace circ

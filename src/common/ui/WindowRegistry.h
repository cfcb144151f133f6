#pragma once
// Windows register a factory under their name; menus and hand-overs create them by that name.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace circ {

using WindowFactory = std::function<QWidget*()>;

class WindowRegistry {
 public:
  static bool add(const QString& name, WindowFactory factory);
  static bool has(const QString& name);
  // A new window, or nullptr when no window of that name is built into the program.
  static QWidget* create(const QString& name);
  static QStringList names();
  // Every registered window, and putting such a set back (a test that stands in for windows
  // leaves the program's own ones behind it).
  static QHash<QString, WindowFactory> registered();
  static void restore(QHash<QString, WindowFactory> windows);

  // Opens the window of that name as the program opens its windows (inside the main window,
  // once: an open one is brought forward), or nullptr when none is built. Without a main
  // window (tests) an open window of that name is raised, or a new one is shown on its own.
  static QWidget* open(const QString& name);
  // The main window hands its way of opening windows here.
  static void setOpener(std::function<QWidget*(const QString&)> opener);
  // The opening without a main window.
  static QWidget* openOnItsOwn(const QString& name);
  // Shows a window the caller made (one more of its kind, beside those open) as the program
  // shows its windows: inside the main window, or on its own without one.
  static QWidget* showChild(QWidget* w);
  static void setChildShower(std::function<QWidget*(QWidget*)> shower);
};

}  // namespace circ

// In a window's .cpp: CIRC_REGISTER_WINDOW(frmAgentMaster)
#define CIRC_REGISTER_WINDOW(Cls) \
  static const bool circ_registered_##Cls = ::circ::WindowRegistry::add(QStringLiteral(#Cls), [] { \
    return static_cast<QWidget*>(new Cls()); \
  })

#pragma once
// Windows register a factory under their name; menus and hand-overs create them by that name.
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
};

}  // namespace circ

// In a window's .cpp: CIRC_REGISTER_WINDOW(frmAgentMaster)
#define CIRC_REGISTER_WINDOW(Cls) \
  static const bool circ_registered_##Cls = ::circ::WindowRegistry::add(QStringLiteral(#Cls), [] { \
    return static_cast<QWidget*>(new Cls()); \
  })

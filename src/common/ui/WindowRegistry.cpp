/*
 * Keeps window factories by name and routes opening and showing through two replaceable handlers.
 * Until a handler is set, or after an empty one is set, windows are shown on their own.
 */
#include "common/ui/WindowRegistry.h"

#include <QHash>
#include <QWidget>

#include "common/ui/WindowHelpers.h"

namespace circ {

namespace {
QHash<QString, WindowFactory>& table() {
  // Built on first use, because registrations run during static initialisation, whose order across
  // source files is not fixed.
  static QHash<QString, WindowFactory> t;
  return t;
}
}  // namespace

bool WindowRegistry::add(const QString& name, WindowFactory factory) {
  // A second factory under the same name replaces the first. The result only gives the registering
  // macro a value to initialise its static with.
  table().insert(name, std::move(factory));
  return true;
}

bool WindowRegistry::has(const QString& name) { return table().contains(name); }

QWidget* WindowRegistry::create(const QString& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it.value()();
}

QStringList WindowRegistry::names() { return table().keys(); }

QHash<QString, WindowFactory> WindowRegistry::registered() { return table(); }

void WindowRegistry::restore(QHash<QString, WindowFactory> windows) { table() = std::move(windows); }

namespace {
std::function<QWidget*(const QString&)>& opener() {
  static std::function<QWidget*(const QString&)> o;
  return o;
}
}  // namespace

std::function<QWidget*(QWidget*)>& childShower() {
  static std::function<QWidget*(QWidget*)> s;
  return s;
}

void WindowRegistry::setChildShower(std::function<QWidget*(QWidget*)> s) { childShower() = std::move(s); }

QWidget* WindowRegistry::showChild(QWidget* w) {
  if (childShower()) return childShower()(w);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  return w;
}

void WindowRegistry::setOpener(std::function<QWidget*(const QString&)> o) { opener() = std::move(o); }

QWidget* WindowRegistry::open(const QString& name) { return opener() ? opener()(name) : openOnItsOwn(name); }

QWidget* WindowRegistry::openOnItsOwn(const QString& name) {
  // This search ignores case but the factory lookup does not: a name in another case finds an open
  // window yet creates none.
  if (QWidget* w = openWindowNamed(name)) {
    w->raise();
    w->activateWindow();
    return w;
  }
  QWidget* w = create(name);
  if (!w) return nullptr;
  // The search goes by object name, so a window without one would be opened twice.
  if (w->objectName().isEmpty()) w->setObjectName(name);
  // Closing deletes the window, so callers must not keep the returned pointer past that.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  return w;
}

}  // namespace circ

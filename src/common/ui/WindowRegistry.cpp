#include "common/ui/WindowRegistry.h"

#include <QHash>

namespace circ {

namespace {
QHash<QString, WindowFactory>& table() {
  static QHash<QString, WindowFactory> t;
  return t;
}
}  // namespace

bool WindowRegistry::add(const QString& name, WindowFactory factory) {
  table().insert(name, std::move(factory));
  return true;
}

bool WindowRegistry::has(const QString& name) { return table().contains(name); }

QWidget* WindowRegistry::create(const QString& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it.value()();
}

QStringList WindowRegistry::names() { return table().keys(); }

}  // namespace circ

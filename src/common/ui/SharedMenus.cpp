#include "common/ui/SharedMenus.h"

#include <QApplication>
#include <QMenu>

namespace circ {

QMenu* sharedMenu(const QWidget* from, const QString& name) {
  if (from)
    if (auto* m = from->window()->findChild<QMenu*>(name)) return m;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name)
      if (auto* m = qobject_cast<QMenu*>(top)) return m;
    if (auto* m = top->findChild<QMenu*>(name)) return m;
  }
  return nullptr;
}

QAction* menuItem(const QMenu* menu, const QString& name) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->objectName() == name) return a;
    if (QAction* sub = menuItem(a->menu(), name)) return sub;
  }
  return nullptr;
}

}  // namespace circ

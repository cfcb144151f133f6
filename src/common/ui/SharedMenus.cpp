/*
 * Finds menus and their items by object name among the open windows and raises them as pop-up
 * menus. The raising functions look a menu up with sharedMenu and run it with exec, which blocks
 * until the menu closes. Where the chosen item needs to know its origin, the list or owner window
 * is put in the working context first. A menu that isn't found raises nothing.
 */
#include "common/ui/SharedMenus.h"

#include <QApplication>
#include <QMenu>

#include "common/core/WorkingContext.h"

namespace circ {

QMenu* sharedMenu(const QWidget* from, const QString& name) {
  if (from)
    if (auto* m = from->window()->findChild<QMenu*>(name)) return m;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // findChild looks only below a window, so a menu that is itself top-level is tested here.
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
    // A plain item has no submenu; the null check above ends that branch.
    if (QAction* sub = menuItem(a->menu(), name)) return sub;
  }
  return nullptr;
}

void pressOnGroupList(QWidget* owner, const QString& listView, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers, const QPoint& globalPos) {
  WorkingContext& c = ctx();
  c.PopupListView = listView;
  const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  if (button == Qt::RightButton && plain) {
    if (QMenu* menu = sharedMenu(owner, QStringLiteral("mnuSubMenu"))) {
      if (QAction* clear = menuItem(menu, QStringLiteral("mnuClearAll")))
        clear->setEnabled(listView == QLatin1String("LsvSelected"));
      c.PopupOwnerForm = owner ? owner->objectName() : QString();
      menu->exec(globalPos);
    }
  }
  // Cleared only after exec has returned, so the chosen item can still read it.
  c.PopupListView.clear();
}

void raiseExportMenu(QWidget* owner, const QPoint& globalPos) {
  ctx().PopupOwnerForm = owner ? owner->objectName() : QString();
  if (QMenu* menu = sharedMenu(owner, QStringLiteral("mnuExport"))) menu->exec(globalPos);
}

void pressOnSolvantiGrid(QWidget* owner, Qt::MouseButton button, const QString& agentCode, const QPoint& globalPos) {
  if (button != Qt::RightButton || agentCode.isEmpty()) return;
  if (QMenu* menu = sharedMenu(owner, QStringLiteral("mnuSubMenu2"))) menu->exec(globalPos);
}

}  // namespace circ

#pragma once
// The main window's menu tree as data: every menu, item and separator in order, what an item
// opens and under which conditions. The window builds its menus from this table and every
// item is dispatched through it.
#include <QString>
#include <QStringList>
#include <QVector>

#include "common/core/WorkingContext.h"

namespace circ {

enum class MenuKind {
  Menu,       // holds entries (a top-level menu or a submenu)
  Item,       // an action entry
  Separator,
  Operation   // an open operation of the main window that has no menu entry
};

enum class MenuAction {
  None,     // the entry does nothing
  Open,     // opens `window` as the single child window of that name (or one more, `each`)
  Frame,    // a Tools procedure of the main window itself (year, product, unit, update)
  Popup     // an item of the hidden pop-up menus, acting on the window that raised it
};

enum class UserRule {
  Anyone,
  SuperUser,          // user id 1 alone
  BillGeneration,     // the bill generation users (refusal shows a message)
  AmendmentDeletion   // the amendment deletion users
};

struct MenuEntry {
  int level = 0;  // 0: top-level menu; n: inside the nearest entry above of level n-1
  MenuKind kind = MenuKind::Item;
  QString object;
  QString caption;
  MenuAction action = MenuAction::None;
  QString window;
  QString onlyProduct;  // goes on only when the working product is this one
  QString notProduct;   // goes on only when the working product is not this one
  UserRule user = UserRule::Anyone;
  bool hidden = false;    // created hidden; nothing ever shows it
  bool disabled = false;  // created disabled
  bool each = false;      // Open: a new window on every choice, beside those of its kind open
  QString shortcut;

  MenuEntry& only(const QString& product) { onlyProduct = product; return *this; }
  MenuEntry& except(const QString& product) { notProduct = product; return *this; }
  MenuEntry& users(UserRule r) { user = r; return *this; }
  MenuEntry& superUser() { user = UserRule::SuperUser; return *this; }
  MenuEntry& hide() { hidden = true; return *this; }
  MenuEntry& disable() { disabled = true; return *this; }
  MenuEntry& newEachTime() { each = true; return *this; }
  MenuEntry& key(const QString& k) { shortcut = k; return *this; }
};

// The whole tree in order, followed by the open operations.
const QVector<MenuEntry>& mainMenuTable();
// The entry with that object name; nullptr when there is none.
const MenuEntry* findMenuEntry(const QString& object);
// The open operation of the main window that opens `window`; nullptr when there is none.
const MenuEntry* findOpenOperation(const QString& window);
// Index of the menu that holds entry `index` (-1 for a top-level menu or an operation).
int parentMenuIndex(int index);
// The distinct windows the table opens, in table order.
QStringList menuWindowNames();

enum class MenuCheck {
  Go,          // the entry's action may run
  Silent,      // a condition is not met: nothing happens
  NotAllowed   // "You are not allowed to perform this task.   "
};
// The product and user conditions of an entry against the year's product and the session's user.
MenuCheck checkMenuConditions(const MenuEntry& e, const WorkingYear& year, const WorkSession& session);

}  // namespace circ

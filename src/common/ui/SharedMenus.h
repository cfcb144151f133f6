#pragma once
// The hidden menus of the main window that other windows raise as pop-up menus. Found by their
// object name, so a window needs no link to the main window's code.
#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace circ {

// The menu named `name` of the window `from` stands in (the main window), else of any open
// top-level window; nullptr when there is none.
QMenu* sharedMenu(const QWidget* from, const QString& name);
// The item named `name` of `menu` or of its submenus; nullptr when there is none.
QAction* menuItem(const QMenu* menu, const QString& name);

// A mouse press on the check list `listView` ("LstAll" or "LsvSelected") of the group window
// `owner`: PopupListView names that list while the press is handled. A right click without
// Shift, Ctrl or Alt raises the main window's "SubMenu" for `owner` ("Clear All" only on the
// assigned list); the chosen item acts before this returns.
void pressOnGroupList(QWidget* owner, const QString& listView, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers, const QPoint& globalPos);
// The main window's "Export" menu raised for `owner` (an ExportPopupOwner); the chosen item
// ("Report" or "Summary") acts on `owner` before this returns.
void raiseExportMenu(QWidget* owner, const QPoint& globalPos);
// A press on the Solvanti window's deal grid (`owner`): a right click on a row with an agent
// raises the main window's "SubMenu2"; the chosen item acts before this returns.
void pressOnSolvantiGrid(QWidget* owner, Qt::MouseButton button, const QString& agentCode, const QPoint& globalPos);

}  // namespace circ

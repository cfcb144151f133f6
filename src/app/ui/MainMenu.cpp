#include <QMenuBar>

#include "app/core/MainMenuTable.h"
#include "app/ui/frmMain.h"

namespace circ {

namespace {
// Captions are shown as written: an ampersand in them is text, not a mnemonic.
QString shownCaption(const QString& caption) {
  QString s = caption;
  return s.replace('&', "&&");
}
}  // namespace

void buildMainMenu(frmMain* w) {
  QMenuBar* bar = w->menuBar();
  // The menu open at each level while the table is walked.
  QVector<QMenu*> open;
  for (const MenuEntry& e : mainMenuTable()) {
    if (e.kind == MenuKind::Operation) continue;
    open.resize(e.level);
    QMenu* parent = e.level > 0 ? open.value(e.level - 1) : nullptr;
    if (e.level > 0 && !parent) continue;
    QAction* a = nullptr;
    switch (e.kind) {
      case MenuKind::Menu: {
        QMenu* m = parent ? parent->addMenu(shownCaption(e.caption)) : bar->addMenu(shownCaption(e.caption));
        m->setObjectName(e.object);
        a = m->menuAction();
        a->setObjectName(e.object + "_action");
        open.append(m);
        break;
      }
      case MenuKind::Separator:
        a = parent->addSeparator();
        a->setObjectName(e.object);
        break;
      case MenuKind::Item: {
        a = parent->addAction(shownCaption(e.caption));
        a->setObjectName(e.object);
        if (!e.shortcut.isEmpty()) a->setShortcut(QKeySequence(e.shortcut));
        const QString object = e.object;
        QObject::connect(a, &QAction::triggered, w, [w, object] { w->dispatchMenuItem(object); });
        break;
      }
      case MenuKind::Operation: break;
    }
    if (!a) continue;
    // Hidden entries stay in their place but nothing ever shows or triggers them.
    if (e.hidden) {
      a->setVisible(false);
      if (e.kind == MenuKind::Item) a->setEnabled(false);
    }
    if (e.disabled) a->setEnabled(false);
  }
}

}  // namespace circ

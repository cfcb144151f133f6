/*
 * Places windows and panels, selects the text of boxes and finds open windows by object name.
 * Lasting behaviour lives in event filters, each a child of the widget it serves, so callers keep
 * no pointer and the filter dies with that widget. These filters return false for every event, so
 * the widgets still handle their own input. Opening a list goes through the name search here
 * first, then through WindowRegistry.
 */
#include "common/ui/WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <QTimer>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

void centreOnScreen(QWidget* w) {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return;
  // The size is settled first, since the move below takes half of it from the centre of the
  // screen.
  w->adjustSize();
  const QRect r = s->availableGeometry();
  w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

void noMinMaxButtons(QWidget* w) {
  // The whole flag set is replaced, and Qt hides a visible widget when its flags change: call this
  // before the window is shown.
  w->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint);
}

void CentreForm(QWidget* w) {
  QWidget* frame = w->parentWidget();
  auto* sub = qobject_cast<QMdiSubWindow*>(frame);
  // Outside an MDI area the window stays where it is. The frame is moved, not the widget in it, so
  // the widget must already have been added to the area.
  if (!sub || !sub->mdiArea()) return;
  const QRect area = sub->mdiArea()->viewport()->rect();
  // A window larger than the area starts above or left of it; the area's scroll bars reach it.
  sub->move((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2);
}

namespace {
class SelectAllFilter : public QObject {
 public:
  SelectAllFilter(QObject* parent, bool onClick = false) : QObject(parent), onClick_(onClick) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (onClick_ && e->type() == QEvent::MouseButtonRelease) {
      if (auto* box = qobject_cast<QLineEdit*>(o)) SelectAllText(box);
      return false;
    }
    if (e->type() == QEvent::FocusIn) {
      auto* box = qobject_cast<QLineEdit*>(o);
      // After the click that gave the focus has placed the cursor.
      if (box) {
        SelectAllText(box);
        // The box is the timer's context, so nothing runs if it is destroyed first. The focus is
        // checked again because it may have moved on by then.
        QTimer::singleShot(0, box, [box] { if (box->hasFocus()) SelectAllText(box); });
      }
    }
    return false;
  }

 private:
  bool onClick_;
};
}  // namespace

void SelectAllText(QLineEdit* box) { box->setSelection(0, box->text().size()); }

// Returns the first match. A window inside an MDI area counts even while hidden, but a top-level
// one must be visible, so a closed window still in memory is not taken for an open one.
QWidget* openWindowNamed(const QString& formName) {
  auto same = [&](const QWidget* w) { return w->objectName().compare(formName, Qt::CaseInsensitive) == 0; };
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const QList<QMdiArea*> areas = top->findChildren<QMdiArea*>();
    if (!areas.isEmpty()) {
      // The main window: only the windows inside it count.
      for (QMdiArea* a : areas)
        for (QMdiSubWindow* s : a->subWindowList())
          if (s->widget() && same(s->widget())) return s->widget();
      continue;
    }
    if (top->isVisible() && same(top)) return top;
  }
  return nullptr;
}

bool IsFormLoaded(const QString& formName) { return openWindowNamed(formName) != nullptr; }

void openListBehind(const QString& listName, QWidget* entryWindow) {
  if (IsFormLoaded(listName)) return;
  WindowRegistry::open(listName);
  // Opening the list may bring it to the front, so the entry window is activated after it.
  if (entryWindow) entryWindow->activateWindow();
}

namespace {
class CentreOnShowFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      CentreForm(static_cast<QWidget*>(o));
      // Only the first show centres, so a window the user has moved stays put later. Deletion is
      // deferred because this filter is still running.
      deleteLater();
    }
    return false;
  }
};
}  // namespace

void centreOnFirstShow(QWidget* w) { w->installEventFilter(new CentreOnShowFilter(w)); }

namespace {

class OverPlacement : public QObject {
 public:
  OverPlacement(QWidget* panel, QWidget* under, double share)
      : QObject(panel), panel_(panel), under_(under), share_(share) {
    under->installEventFilter(this);
    panel->installEventFilter(this);
    place();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if ((watched == under_ && (t == QEvent::Resize || t == QEvent::Move)) ||
        (watched == panel_ && t == QEvent::Show))
      place();
    return false;
  }

 private:
  void place() {
    const QRect u = under_->geometry();
    // The panel's size hint can widen it beyond its share, but never past `under`. With `under`
    // 400 wide, a share of 0.25 and a hint of 150, the width is 150 and the left edge lies 250
    // from that of `under`.
    const int w = std::min(u.width(), std::max(int(u.width() * share_), panel_->sizeHint().width()));
    panel_->setGeometry(u.right() + 1 - w, u.top(), w, u.height());
    panel_->raise();
  }
  QWidget* panel_;
  QWidget* under_;
  double share_;
};

}  // namespace

void layOver(QWidget* panel, QWidget* under, double share) { new OverPlacement(panel, under, share); }

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllFilter(box)); }

void selectAllOnClick(QLineEdit* box) { box->installEventFilter(new SelectAllFilter(box, true)); }

void completeSubscriberBox(QLineEdit* box) {
  if (box->text().trimmed().isEmpty()) return;
  const QString full = completeTypedSubscriberCode(Db::shared(), ctx().FinDb2, box->text());
  // Setting the text moves the caret and clears the selection, so a code that is already whole is
  // left untouched.
  if (full != box->text()) box->setText(full);
}

bool clickFocusedButton(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  auto* b = qobject_cast<QPushButton*>(receiver);
  if (!b) return false;
  // A disabled button still uses up the key, so the caller does not treat Enter as a move to the
  // next box.
  if (b->isEnabled()) b->click();
  return true;
}

}  // namespace circ

#include "common/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace circ {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  if (qApp) qApp->removeEventFilter(this);
}

namespace {
// Whether the window is the one the user works in: the active child of the main window, or
// the active window of its own.
bool isCurrent(QWidget* window) {
  for (QWidget* p = window->parentWidget(); p; p = p->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
  }
  return window->isActiveWindow();
}
}  // namespace

bool KeyPreview::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !window_ || !o->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(o);
  // A key aimed at a control of the window, or, when the focused control was disabled and the
  // focus has left the window's controls, at what holds the window (its frame, the main
  // window's area, the main window) while the window is the current one.
  const bool inside = w == window_ || window_->isAncestorOf(w);
  if (!inside && !(w->isAncestorOf(window_) && isCurrent(window_))) return false;
  return handler_(static_cast<QKeyEvent*>(e), inside ? w : window_.data());
}

}  // namespace circ

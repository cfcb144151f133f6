#include "common/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace circ {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !window_ || !o->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(o);
  if (w != window_ && !window_->isAncestorOf(w)) return false;
  return handler_(static_cast<QKeyEvent*>(e), w);
}

}  // namespace circ

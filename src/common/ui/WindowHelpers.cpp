#include "common/ui/WindowHelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

namespace circ {

void centreOnScreen(QWidget* w) {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return;
  w->adjustSize();
  const QRect r = s->availableGeometry();
  w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

void CentreForm(QWidget* w) {
  QWidget* frame = w->parentWidget();
  auto* sub = qobject_cast<QMdiSubWindow*>(frame);
  if (!sub || !sub->mdiArea()) return;
  const QRect area = sub->mdiArea()->viewport()->rect();
  sub->move(qMax(0, (area.width() - sub->width()) / 2), qMax(0, (area.height() - sub->height()) / 2));
}

namespace {
class SelectAllFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      auto* box = qobject_cast<QLineEdit*>(o);
      // After the click that gave the focus has placed the cursor.
      if (box) {
        box->selectAll();
        QTimer::singleShot(0, box, [box] { if (box->hasFocus()) box->selectAll(); });
      }
    }
    return false;
  }
};
}  // namespace

namespace {
class CentreOnShowFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      CentreForm(static_cast<QWidget*>(o));
      deleteLater();
    }
    return false;
  }
};
}  // namespace

void centreOnFirstShow(QWidget* w) { w->installEventFilter(new CentreOnShowFilter(w)); }

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllFilter(box)); }

}  // namespace circ

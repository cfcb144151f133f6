#include "common/ui/CaptionKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace circ {

int keyNamedIn(const QString& caption) {
  static const QRegularExpression named(QStringLiteral("\\bF(\\d{1,2})\\b"));
  const QRegularExpressionMatch m = named.match(caption);
  if (!m.hasMatch()) return 0;
  const int n = m.captured(1).toInt();
  return n >= 1 && n <= 12 ? Qt::Key_F1 + n - 1 : 0;
}

bool pressButton(QAbstractButton* b) {
  if (!b || !b->isVisibleTo(b->window()) || !b->isEnabled()) return false;
  b->click();
  return true;
}

bool pressOr(QAbstractButton* b, const std::function<void()>& otherwise) {
  if (!pressButton(b)) otherwise();
  return true;
}

QAbstractButton* buttonNamingKey(QWidget* window, int key) {
  if (!window || !key) return nullptr;
  QAbstractButton* found = nullptr;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (keyNamedIn(b->text()) != key || !b->isVisibleTo(window) || !b->isEnabled()) continue;
    // A button of a window within this one (a child window of its own) is that window's.
    if (keyWindowOf(b) != window) continue;
    if (found) return nullptr;
    found = b;
  }
  return found;
}

QWidget* keyWindowOf(QWidget* receiver) {
  for (QWidget* p = receiver; p; p = p->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->widget();
    if (qobject_cast<QMdiSubWindow*>(p->parentWidget())) return p;
    if (p->isWindow()) {
      // A key reaching the main window itself (its child's focused control was disabled) is the
      // active child's.
      if (auto* main = qobject_cast<QMainWindow*>(p))
        if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget()))
          if (QMdiSubWindow* active = area->activeSubWindow(); active && active->widget()) return active->widget();
      return p;
    }
  }
  return nullptr;
}

namespace {

class CaptionKeyRule : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() < Qt::Key_F1 || k->key() > Qt::Key_F12 ||
        (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
      return false;
    // A modal window takes the keys while it shows; the windows behind it get none.
    QWidget* window = keyWindowOf(static_cast<QWidget*>(watched));
    if (QWidget* modal = QApplication::activeModalWidget(); modal && window && !modal->isAncestorOf(window) &&
                                                             modal != window)
      return false;
    return pressButton(buttonNamingKey(window, k->key()));
  }
};

// Installed first, the rule is the last of the application's filters to see a key: every
// window's key preview, installed later, sees it before.
void installCaptionKeyRule() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new CaptionKeyRule(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installCaptionKeyRule)

}  // namespace circ

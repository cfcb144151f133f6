#include "common/ui/KeyFilters.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace circ {

int keyPressCode(const QKeyEvent* e) {
  const int k = e->key();
  if (k == Qt::Key_Backspace) return 8;
  if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
  if (k == Qt::Key_Escape) return 27;
  if (e->matches(QKeySequence::Paste)) return 22;
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (mods == Qt::ControlModifier && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
  const QString t = e->text();
  if (t.isEmpty() || mods & (Qt::ControlModifier | Qt::AltModifier)) return -1;
  const QChar c = t.at(0);
  if (c.unicode() < 32 || c.unicode() == 127) return -1;
  return c.unicode();
}

void CleanClipboard() {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return;
  cb->setText(cleanPastedText(cb->text()));
}

int TextKeyFilter(int key) {
  if (key == 22) CleanClipboard();
  return textKeyCode(key);
}

namespace {
class KeyCodeFilterObject : public QObject {
 public:
  KeyCodeFilterObject(QObject* parent, KeyCodeFilter f) : QObject(parent), filter_(f) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int code = keyPressCode(static_cast<QKeyEvent*>(e));
    if (code < 0) return false;
    if (filter_(code) != 0) return false;
    return code != 13 && code != 27;
  }

 private:
  KeyCodeFilter filter_;
};
}  // namespace

void installKeyFilter(QWidget* box, KeyCodeFilter filter) {
  box->installEventFilter(new KeyCodeFilterObject(box, filter));
}

void acceptSignedWholeNumbers(QLineEdit* box) {
  static const QRegularExpression whole(QStringLiteral("-?\\d{0,9}"));
  box->setValidator(new QRegularExpressionValidator(whole, box));
}

}  // namespace circ

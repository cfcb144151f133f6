/*
 * Turns key presses into character codes and swallows the ones a text box may not take. One filter
 * object, installed on the application, applies the text rule to every box that isTextField
 * accepts; others are installed on single boxes with a filter function of their own. Both go
 * through keyPressCode, where a negative code means the key is let through unjudged.
 */
#include "common/ui/KeyFilters.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>

#include "common/ui/AmountEdit.h"

namespace circ {

int keyPressCode(const QKeyEvent* e) {
  const int k = e->key();
  if (k == Qt::Key_Backspace) return 8;
  if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
  if (k == Qt::Key_Escape) return 27;
  // Tested before the Ctrl-letter rule so that Shift+Insert also gives 22; Ctrl+V would reach 22
  // there anyway, as V is 21 places after A.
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
    // Returning true swallows the key. Enter and Esc go on even when the filter answers 0 for
    // them.
    return code != 13 && code != 27;
  }

 private:
  KeyCodeFilter filter_;
};
}  // namespace

bool isTextField(const QObject* o) {
  const auto* box = qobject_cast<const QLineEdit*>(o);
  if (!box || box->isReadOnly() || box->echoMode() != QLineEdit::Normal || box->validator()) return false;
  if (qobject_cast<const AmountEdit*>(box)) return false;
  // The line edit inside a spin box or date box is a child of that box, so the parent tells it
  // apart.
  return !qobject_cast<const QAbstractSpinBox*>(box->parentWidget());
}

namespace {
class TextFieldRules : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      if (!isTextField(watched)) return false;
      const int code = keyPressCode(static_cast<QKeyEvent*>(e));
      return code >= 0 && TextKeyFilter(code) == 0 && code != 13 && code != 27;
    }
    // The box's own menu pastes the clipboard as it stands: it is cleaned before the menu shows.
    if (e->type() == QEvent::ContextMenu && isTextField(watched)) CleanClipboard();
    return false;
  }
};

// Runs from the startup hook below, when the application object exists, so instance() is not null
// here. The application owns the filter.
void installTextFieldRules() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new TextFieldRules(app));
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installTextFieldRules)

void installKeyFilter(QWidget* box, KeyCodeFilter filter) {
  box->installEventFilter(new KeyCodeFilterObject(box, filter));
}

void acceptSignedWholeNumbers(QLineEdit* box) {
  // Nine digits keep the value within 999999999, below the 32-bit limit of 2147483647.
  static const QRegularExpression whole(QStringLiteral("-?\\d{0,9}"));
  box->setValidator(new QRegularExpressionValidator(whole, box));
}

}  // namespace circ

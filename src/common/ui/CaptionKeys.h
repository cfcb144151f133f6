#pragma once
// The function keys that buttons name in their captions ("Save - F5", "Add To List F6"): such a
// key clicks its button, shown and enabled, in whatever window the user works in. A window's own
// key handling comes first (its key preview); a key it leaves goes to the button whose caption
// names it. Installed once on the application as it starts, without a window installing it.
#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;

namespace circ {

// The function key (Qt::Key_F1 ...) a caption names; 0 when it names none.
int keyNamedIn(const QString& caption);

// Clicks `b` as the key its caption names does: only when it is shown and enabled. True when it
// was clicked. A window's key handler calls it for a key that stands for one of its buttons, so
// that key and click are one action.
bool pressButton(QAbstractButton* b);
// A window's key for `b`: presses it, or runs `otherwise` (the key's action while the button is
// hidden or disabled). True: the key is taken.
bool pressOr(QAbstractButton* b, const std::function<void()>& otherwise);

// The button of `window` shown and enabled whose caption names `key`; null when none does, or
// several do.
QAbstractButton* buttonNamingKey(QWidget* window, int key);

// The window a key aimed at `receiver` is meant for: the main window's child that holds it (or
// the active child, when the key reaches the main window itself), else its own window.
QWidget* keyWindowOf(QWidget* receiver);

}  // namespace circ

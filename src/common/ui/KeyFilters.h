#pragma once
// Key filters installed on text boxes: each typed key is turned into its character code, the
// filter keeps it or refuses it (0), and a refused key never reaches the box.
#include "common/core/TextColumns.h"

class QKeyEvent;
class QObject;
class QLineEdit;
class QWidget;

namespace circ {

// The character code a key types: the character itself, 8 Backspace, 13 Enter, 27 Esc, 1 to 26
// for Ctrl with a letter (22 paste, also Shift+Insert); -1 for keys that type nothing (arrows,
// Home, Delete, function keys, Tab).
int keyPressCode(const QKeyEvent* e);

// Replaces the clipboard's text by its cleaned form (cleanPastedText).
void CleanClipboard();
// Refuses apostrophe, line feed, carriage return and backslash; cleans the clipboard before a
// paste (22) and lets the paste through.
int TextKeyFilter(int key);

// Every text field of the program keeps the text-box rule (TextKeyFilter) without a window
// installing it: an editable line of free text refuses an apostrophe, a line break and a
// backslash, and a paste into it (keys or the box's menu) takes the cleaned clipboard. Password
// boxes, number boxes (those with a validator), amount boxes and the text of date boxes keep
// their own rules. Installed once on the application as it starts.
bool isTextField(const QObject* o);

using KeyCodeFilter = int (*)(int);
// Installs `filter` (TextKeyFilter, NumericKeyFilter, SignedKeyFilter) on a box. Enter and Esc
// are never swallowed: they change no text, and the window reacts to them.
void installKeyFilter(QWidget* box, KeyCodeFilter filter);
// A box of signed whole numbers: a leading minus and up to nine digits, nothing else typed or
// pasted (copies boxes, whose counts fit the database's INT columns).
void acceptSignedWholeNumbers(QLineEdit* box);

}  // namespace circ

#pragma once
// The masked amount entry as rules over a box's state (text, caret, selection), so that the
// widget only carries the state in and out. The box always shows a number with a fixed count
// of decimals: decimals are typed over, digits go in before the point, Backspace and Delete
// keep the shape. With no decimals it is a digits-only entry that types over.
#include <QString>

namespace circ {

struct MaskBox {
  QString text;
  int selStart = 0;   // the caret, or the start of the selection
  int selLength = 0;  // 0: no selection
  int maxLength = 32767;
  int alignment = 0;  // 0 left, 1 right, 2 centre
};

// Key codes of the two calls a key makes.
constexpr int kMaskKeyDelete = 46;  // mode 0: the Delete key
constexpr int kMaskKeyOther = 255;  // mode 0: any other key
constexpr int kMaskBackspace = 8;   // mode 1: Backspace

// Mode 0: the key went down (`key` is kMaskKeyDelete or another code); mode 1: it typed the
// character `key` (8 for Backspace). Applies the rules to `box` and returns the key the box
// should still act on, 0 when it is swallowed. A maximum length with no room for the decimals
// shows "Invalid decimal length ...!" and empties the box.
int AmountKeyPress(MaskBox& box, int key, int maxLength, int decimals, int alignment, int mode, bool minusAllowed);

// The numeric value of the text written with exactly `decimals` decimals, rounded (half away
// from zero); text that is not a number counts as 0.
QString formatWithDecimals(const QString& text, int decimals);

}  // namespace circ

#include "common/core/AmountMask.h"

#include "common/core/Platform.h"

namespace circ {

namespace {

// The leading number of a text ("12.5abc" is 12.5); anything else is 0.
struct Number {
  bool negative = false;
  QString whole;     // digits before the point
  QString fraction;  // digits after it
};

Number leadingNumber(const QString& s) {
  Number n;
  int i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) n.negative = s[i++] == '-';
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n.whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n.fraction += s[i++];
  }
  return n;
}

bool allZero(const QString& digits) {
  for (QChar c : digits)
    if (c != '0') return false;
  return true;
}

bool valueIsZero(const QString& s) {
  const Number n = leadingNumber(s);
  return allZero(n.whole) && allZero(n.fraction);
}

// The whole part of the value (towards zero) is 0.
bool wholeIsZero(const QString& s) { return allZero(leadingNumber(s).whole); }

QString plusOne(QString digits) {
  for (int i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
  }
  return "1" + digits;
}

void setCaret(MaskBox& b, int p) {
  b.selStart = qBound(0, p, int(b.text.size()));
  b.selLength = 0;
}

bool selectionHoldsPoint(const MaskBox& b) {
  return b.selLength > 0 && b.text.mid(b.selStart, b.selLength).contains('.');
}

// After a digit before the point is removed: ".5" becomes "0.5", "-.5" becomes "-0.5".
void leadingZero(QString& t) {
  if (t.startsWith('.')) t.prepend('0');
  if (t.startsWith("-.")) t.insert(1, '0');
}

// A selection holding the point becomes the point, and the number is written again.
void collapseToPoint(MaskBox& b, int decimals, const QString& templ) {
  b.text.replace(b.selStart, b.selLength, ".");
  b.text = b.text == "." ? templ : formatWithDecimals(b.text, decimals);
}

// Backspace or Delete over a selection: the point collapses the number around it; without the
// point the whole part closes up and the decimals keep their count.
void removeSelection(MaskBox& b, bool inWhole, int decimals, const QString& templ) {
  if (selectionHoldsPoint(b)) {
    collapseToPoint(b, decimals, templ);
    return;
  }
  const int n = b.selLength;
  b.text.remove(b.selStart, n);
  if (inWhole) {
    if (b.text.startsWith('.')) b.text.prepend('0');
  } else {
    b.text += QString(n, '0');
  }
}

// Backspace takes the character before the caret, Delete (forward) the one after it; the point
// and a leading minus stay, a removed decimal is made up by a zero at the end.
void eraseRules(MaskBox& b, int decimals, const QString& templ, bool forward) {
  const int p = b.selStart;
  const int len = b.text.size();
  const bool minus = b.text.startsWith('-');
  const bool inWhole = p < len - decimals;
  int caret = p;
  if (b.selLength > 0) {
    removeSelection(b, inWhole, decimals, templ);
  } else if (inWhole) {
    int at = forward ? p : p - 1;
    if (forward && p == 0 && minus) at = 1;
    const bool allowed = forward ? (p < len && b.text[p] != '.') : (p > (minus ? 1 : 0));
    if (allowed && at < len) {
      b.text.remove(at, 1);
      caret = forward ? at : p - 1;
      leadingZero(b.text);
    }
  } else {
    const int at = forward ? p : p - 1;
    if (at >= 0 && at < len && b.text[at] != '.') {
      b.text.remove(at, 1);
      b.text += '0';
      caret = forward ? p : p - 1;
    }
  }
  setCaret(b, caret);
}

int digitRules(MaskBox& b, int key, int decimals, const QString& templ, int maxLength, bool minusAllowed) {
  const int len = b.text.size();
  const int p = b.selStart;
  if (p >= len) return 0;  // no digit after the last decimal
  if (b.selLength > 0) {
    if (!selectionHoldsPoint(b)) {
      if (p < len - decimals) return key;  // replaces the selection
      // In the decimals the selection turns to zeros and the digit types over the first.
      b.text.replace(p, b.selLength, QString(b.selLength, '0'));
      b.selLength = 1;
      return key;
    }
    collapseToPoint(b, decimals, templ);
    setCaret(b, p);
    if (p == 0 && !b.text.isEmpty()) b.selLength = 1;
    return key;
  }
  const bool minus = b.text.startsWith('-');
  const int start = minus ? 1 : 0;
  const int pointPos = b.text.indexOf('.') + 1;  // counted from 1; 0 without a point
  int caret = p;
  if (wholeIsZero(b.text) && caret < pointPos) caret = start;
  else if (key == '0' && caret == start) return 0;  // no leading zero
  if (caret < b.text.size() && b.text[caret] != '.') {
    b.selStart = caret;
    b.selLength = 1;  // the digit types over this character
    return key;
  }
  // At the end of the whole part the digit goes in, while there is room (the place of a
  // minus kept free when one is allowed).
  if (len >= maxLength || (len == maxLength - 1 && !minus && minusAllowed)) return 0;
  setCaret(b, caret);
  return key;
}

int decimalMask(MaskBox& b, int key, int maxLength, int decimals, int mode, bool minusAllowed) {
  if (maxLength - 2 < decimals) {
    info("Invalid decimal length ...!");
    b.text.clear();
    setCaret(b, 0);
    return 0;
  }
  const QString templ = "0." + QString(decimals, '0');
  if (valueIsZero(b.text) && b.text != templ && !b.text.startsWith('-')) {
    b.text = templ;
    setCaret(b, 0);
  }
  if (mode == 0) {
    if (key != kMaskKeyDelete) return key;
    eraseRules(b, decimals, templ, true);
    return 0;
  }
  if (mode != 1) return key;
  if (key == kMaskBackspace) {
    eraseRules(b, decimals, templ, false);
    return 0;
  }
  if (key == '.') {
    setCaret(b, b.text.indexOf('.') + 1);
    return 0;
  }
  if (key >= '0' && key <= '9') return digitRules(b, key, decimals, templ, maxLength, minusAllowed);
  return 0;
}

int wholeNumber(MaskBox& b, int key, int maxLength, int mode, bool minusAllowed) {
  const bool minus = b.text.startsWith('-');
  const int p = b.selStart;
  const int len = b.text.size();
  if (mode == 0) {
    if (key != kMaskKeyDelete) return key;
    if (p == 0 && minus) return 0;
    if (len == 2 && minus && p == 1) {
      b.text.clear();
      setCaret(b, 0);
      return 0;
    }
    return key;
  }
  if (mode != 1) return key;
  if (key == kMaskBackspace) {
    if (p == 1 && minus) return 0;
    if (len == 2 && minus && p == 2) {
      b.text.clear();
      setCaret(b, 0);
      return 0;
    }
    return key;
  }
  if (key < '0' || key > '9') return 0;
  if (b.selLength > 0) return key;
  const int start = minus ? 1 : 0;
  int caret = p;
  if (!valueIsZero(b.text)) {
    if (key == '0' && caret == start) return 0;
  } else {
    caret = start;
  }
  if (caret >= len) {
    if (len >= maxLength || (len == maxLength - 1 && !minus && minusAllowed)) return 0;
    setCaret(b, caret);
    return key;
  }
  b.selStart = caret;
  b.selLength = 1;
  return key;
}

}  // namespace

QString formatWithDecimals(const QString& text, int decimals) {
  const Number n = leadingNumber(text);
  const int d = qMax(0, decimals);
  QString digits = n.whole + (n.fraction + QString(d, '0')).left(d);
  if (n.fraction.size() > d && n.fraction[d] >= '5') digits = plusOne(digits);
  const int wholeLen = qMax(0, int(digits.size()) - d);
  QString whole = digits.left(wholeLen);
  const QString frac = digits.mid(wholeLen);
  while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
  if (whole.isEmpty()) whole = "0";
  const bool zero = allZero(digits);
  return (n.negative && !zero ? "-" : "") + whole + (d > 0 ? "." + frac : QString());
}

int AmountKeyPress(MaskBox& box, int key, int maxLength, int decimals, int alignment, int mode, bool minusAllowed) {
  box.maxLength = maxLength;
  box.alignment = (alignment >= 0 && alignment <= 2) ? alignment : 0;
  box.selStart = qBound(0, box.selStart, int(box.text.size()));
  box.selLength = qBound(0, box.selLength, int(box.text.size()) - box.selStart);
  if (key == '-' && minusAllowed && mode == 1) {
    if (!box.text.startsWith('-')) {
      box.text.prepend('-');
      setCaret(box, box.selStart + 1);
    } else {
      box.text.remove(0, 1);
      setCaret(box, box.selStart - 1);
    }
    return 0;
  }
  return decimals > 0 ? decimalMask(box, key, maxLength, decimals, mode, minusAllowed)
                      : wholeNumber(box, key, maxLength, mode, minusAllowed);
}

}  // namespace circ

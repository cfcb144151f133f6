#include "common/ui/AmountEdit.h"

#include <QKeyEvent>

#include "common/ui/KeyFilters.h"

namespace circ {

namespace {
Qt::Alignment qtAlignment(int a) {
  switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
}  // namespace

AmountEdit::AmountEdit(QWidget* parent, int maxLength, int decimals, bool minusAllowed, int alignment)
    : QLineEdit(parent),
      maxLength_(maxLength),
      decimals_(decimals),
      minusAllowed_(minusAllowed),
      alignment_(alignment) {
  setMaxLength(maxLength);
  setAlignment(qtAlignment(alignment));
}

Money AmountEdit::value() const { return Money::parse(text()); }

void AmountEdit::setValue(Money amount) { setText(formatWithDecimals(amount.toString(), decimals_)); }

MaskBox AmountEdit::state() const {
  MaskBox b;
  b.text = text();
  if (hasSelectedText()) {
    b.selStart = selectionStart();
    b.selLength = selectionLength();
  } else {
    b.selStart = cursorPosition();
  }
  b.maxLength = maxLength();
  return b;
}

void AmountEdit::apply(const MaskBox& b) {
  // A minus put in front may take the text past the typing limit; it is kept, not cut.
  setMaxLength(qMax(b.maxLength, int(b.text.size())));
  setAlignment(qtAlignment(b.alignment));
  if (text() != b.text) setText(b.text);
  if (b.selLength > 0) setSelection(b.selStart, b.selLength);
  else setCursorPosition(b.selStart);
}

void AmountEdit::keyPressEvent(QKeyEvent* e) {
  // The key going down (only Delete has rules there), then the character it types.
  MaskBox b = state();
  const int down = e->key() == Qt::Key_Delete ? kMaskKeyDelete : kMaskKeyOther;
  int kept = AmountKeyPress(b, down, maxLength_, decimals_, alignment_, 0, minusAllowed_);
  apply(b);
  if (kept == 0) {
    e->accept();
    return;
  }
  const int code = keyPressCode(e);
  // Keys that type nothing move the caret or select; Enter and Esc belong to the window.
  if (code < 0 || code == 13 || code == 27) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  b = state();
  kept = AmountKeyPress(b, code, maxLength_, decimals_, alignment_, 1, minusAllowed_);
  apply(b);
  if (kept == 0) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

}  // namespace circ

#pragma once
// The answer of a save's rule about one field: the program's message and the field it refuses,
// named as the window names the box (its object name), so that every caller of a store meets the
// rule and the window alone decides what to focus. An empty message passes.
#include <QString>

namespace circ {

struct FieldCheck {
  QString message;
  QString field;  // the refused field: the object name of the box that holds it
  bool criticalIcon = false;  // told with the critical icon whatever the window's own checks carry
  bool noIcon = false;        // told with no icon at all
  bool ok() const { return message.isEmpty(); }
};

// Thrown inside a save's transaction when a rule refused a field: nothing is stored, and the
// caller shows `check.message` once the transaction has ended and focuses `check.field`.
struct FieldRefused {
  FieldCheck check;
};

// Throws FieldRefused for a check that refused; passes an ok one.
inline void refuseUnless(const FieldCheck& check) {
  if (!check.ok()) throw FieldRefused{check};
}

}  // namespace circ

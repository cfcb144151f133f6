#pragma once
// A change of copies as the tests post it: a line, its date and its plus and minus.
#include "copies/core/CopyPosting.h"

namespace circ::test {

inline CopyChange copyChange(const CopyLine& l, const QDate& d, int plus, int minus = 0) {
  CopyChange c;
  c.line = l;
  c.date = d;
  c.plus = plus;
  c.minus = minus;
  return c;
}

}  // namespace circ::test

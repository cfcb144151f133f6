#pragma once
// A report sheet's rows as the user reads them: each row's shown texts joined by '|'.
#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ::test {

inline QStringList rowsOf(const ReportSheet& s, int from, int to, int columns) {
  QStringList out;
  for (int r = from; r <= to; ++r) {
    QStringList cells;
    for (int c = 1; c <= columns; ++c) cells << s.text(r, c);
    out << cells.join('|');
  }
  return out;
}

}  // namespace circ::test

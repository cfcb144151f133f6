#pragma once
// Rows of a report sheet as texts, the cells of a row joined by "|" as the sheet shows them.
#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ::test {

inline QStringList sheetRows(const ReportSheet& s, int from, int to, int columns) {
  QStringList out;
  for (int r = from; r <= to; ++r) {
    QStringList cells;
    for (int c = 1; c <= columns; ++c) cells << s.text(r, c);
    out << cells.join('|');
  }
  return out;
}

}  // namespace circ::test

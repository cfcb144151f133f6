#pragma once
// The columns of a report that names them (an enumeration in sheet order counting from 1), each
// declared once with its name beside its look.
#include <QList>
#include <QtGlobal>
#include <initializer_list>
#include <utility>

#include "common/core/ReportLayout.h"

namespace circ {

struct NamedColumn {
  int column;
  ReportColumn look;
};

// The looks in sheet order; each column must stand at its own place, so a list out of step with
// its report's enumeration stops the program the first time the report is laid out. `first`:
// the column the list starts at, for the looks that follow a shared first part.
template <class Look>
QList<Look> namedLooks(std::initializer_list<std::pair<int, Look>> columns, int first = 1) {
  QList<Look> out;
  for (const auto& [column, look] : columns) {
    const int place = first + int(out.size());
    if (column != place) qFatal("report column %d declared in place %d", column, place);
    out << look;
  }
  return out;
}

// A list put together from parts (parts two reports share) is checked the same way.
inline QList<ReportColumn> namedColumns(const QList<NamedColumn>& columns) {
  QList<ReportColumn> out;
  for (const NamedColumn& c : columns) {
    if (c.column != out.size() + 1) qFatal("report column %d declared in place %d", c.column, int(out.size()) + 1);
    out << c.look;
  }
  return out;
}

inline QList<ReportColumn> namedColumns(std::initializer_list<NamedColumn> columns) {
  return namedColumns(QList<NamedColumn>(columns));
}

}  // namespace circ

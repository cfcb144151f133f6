#pragma once
// A piece of SQL with its bound values, to be run as it is or put into a larger query (as a
// derived table `FROM (` + sql + `) a`, or a condition), its values spliced in at that place.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace circ {

struct SqlPart {
  QString sql;
  QVariantList params;
  bool isEmpty() const { return sql.isEmpty(); }
};

// "column IN (?, ?, ?)" with one bound value per code, the values appended to `params`. An empty
// list gives a condition no row meets ("0 = 1"), never an empty SQL list.
inline QString boundInList(const QString& column, const QStringList& codes, QVariantList& params) {
  if (codes.isEmpty()) return QStringLiteral("0 = 1");
  QStringList marks;
  for (const QString& c : codes) {
    marks << QStringLiteral("?");
    params << c;
  }
  return column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace circ

#include "common/core/BulkInsert.h"

#include "common/core/Db.h"

namespace circ {

void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerStatement) {
  if (rows.isEmpty() || columns.isEmpty()) return;
  QStringList names;
  for (const QString& c : columns) names << ident(c);
  const QString head = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES ";
  const QString tuple = "(" + QStringList(columns.size(), "?").join(", ") + ")";
  const int step = qMax(1, rowsPerStatement);
  for (qsizetype from = 0; from < rows.size(); from += step) {
    const qsizetype to = qMin<qsizetype>(rows.size(), from + step);
    QStringList tuples;
    QVariantList params;
    for (qsizetype r = from; r < to; ++r) {
      const QVariantList& row = rows.at(r);
      if (row.size() != columns.size()) throw DbError("A row does not match the columns of " + table);
      tuples << tuple;
      params += row;
    }
    db.exec(head + tuples.join(", "), params);
  }
}

}  // namespace circ

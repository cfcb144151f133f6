#include "common/core/MasterStore.h"

#include <QStringList>

#include "common/core/Audit.h"
#include "common/core/Db.h"

namespace circ {

void insertAudited(Db& db, const QString& table, const ColumnValues& values) {
  const Stamp s = stamp();
  ColumnValues all = values;
  all << qMakePair(QStringLiteral("created_by"), s.by) << qMakePair(QStringLiteral("created_date"), s.date)
      << qMakePair(QStringLiteral("created_time"), s.time);
  QStringList cols, marks;
  QVariantList params;
  for (const auto& [c, v] : all) {
    cols << ident(c);
    marks << "?";
    params << v;
  }
  db.exec("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")", params);
}

int updateAudited(Db& db, const QString& table, const ColumnValues& values, const ColumnValues& where) {
  const Stamp s = stamp();
  ColumnValues all = values;
  all << qMakePair(QStringLiteral("modified_by"), s.by) << qMakePair(QStringLiteral("modified_date"), s.date)
      << qMakePair(QStringLiteral("modified_time"), s.time);
  QStringList sets, conds;
  QVariantList params;
  for (const auto& [c, v] : all) {
    sets << ident(c) + " = ?";
    params << v;
  }
  for (const auto& [c, v] : where) {
    conds << ident(c) + " = ?";
    params << v;
  }
  if (conds.isEmpty()) throw DbError("An update without a condition was refused.");
  return db.exec("UPDATE " + table + " SET " + sets.join(", ") + " WHERE " + conds.join(" AND "), params);
}

bool rowExists(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  return q.next();
}

}  // namespace circ

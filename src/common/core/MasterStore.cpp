#include "common/core/MasterStore.h"

#include <QStringList>

#include "common/core/Audit.h"
#include "common/core/Db.h"

namespace circ {

namespace {
// The values with the three audit columns of `kind` ("created" or "modified") added.
ColumnValues withStamp(const ColumnValues& values, const QString& kind) {
  const Stamp s = stamp();
  ColumnValues all = values;
  all << qMakePair(kind + "_by", s.by) << qMakePair(kind + "_date", s.date) << qMakePair(kind + "_time", s.time);
  return all;
}
}  // namespace

void insertAudited(Db& db, const QString& table, const ColumnValues& values) {
  const ColumnValues all = withStamp(values, "created");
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
  const ColumnValues all = withStamp(values, "modified");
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

/*
 * Lists the units a user has access to by joining the unit and access tables of the master schema,
 * keeping those whose chosen flag column is 0. Two functions run the query and return rows or
 * codes; the third only packs the same SQL into a lookup request.
 */
#include "common/core/UnitsOfUser.h"

#include "common/core/Db.h"

namespace circ {

namespace {
// `flag`: the unitmaster column that is 0 for the units listed, in the master schema `m`.
QString unitsOfUserSql(const QString& flag, const QString& m) {
  // `flag` enters the SQL as plain text, so it must be a fixed column name; only the user id is
  // bound. Units of equal priority follow their code, which keeps the order steady.
  return "SELECT um.unit_code, um.unit_name FROM " + qualified(m, "unitmaster") + " um JOIN " +
         qualified(m, "unitaccess") + " ua ON ua.unit_code = um.unit_code WHERE ua.user_id = ? AND um." + flag +
         " = 0 ORDER BY um.unit_priority, um.unit_code";
}
}  // namespace

QList<QStringList> unitsOfUser(Db& db, const QString& masterDb, const QString& userId) {
  QSqlQuery q = db.query(unitsOfUserSql(QStringLiteral("unit_app_circ"), masterDb), {userId});
  QList<QStringList> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QStringList receiptBookUnitsOfUser(const QString& masterDb, const QString& userId) {
  // Runs on the shared connection, whereas `unitsOfUser` uses the one it is given.
  QSqlQuery q = Db::shared().query(unitsOfUserSql(QStringLiteral("unit_app_advt"), masterDb), {userId});
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

LookupRequest unitsOfUserLookup(const QString& masterDb, const QString& userId) {
  return {unitsOfUserSql(QStringLiteral("unit_app_circ"), masterDb),
          {userId},
          2,
          "Unit Help",
          4000,
          {{0, "Unit Code"}, {4000, "Unit Name"}}};
}

}  // namespace circ

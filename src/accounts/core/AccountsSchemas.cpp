/*
 * Works out which schemas an accounts reading covers and joins one SQL branch per schema into a
 * single query. accountsSchemas sorts the candidate names by whether they hold the table; a caller
 * can pass its schemas to unionAcross, which builds the branches and leaves the joining to
 * unionOf. olderYear separately looks up an earlier year's dates and then, from its last day, its
 * accounts schema.
 */
#include "accounts/core/AccountsSchemas.h"

#include <QSqlQuery>

#include "accounts/core/AccGeneralReceipt.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

AccountsSchemaList accountsSchemas(Db& db, unsigned sources, const QString& table, const WorkingYear& year) {
  QStringList listed;
  auto add = [&](const QString& name) {
    const QString n = name.trimmed();
    if (!n.isEmpty() && isSafeIdentifier(n) && !listed.contains(n)) listed << n;
  };
  if (sources & kMasterSchema) add(year.masterDb);
  if (sources & kClosedYears)
    for (const QString& s : AccGeneralReceipt::closedSchemas()) add(s);
  if (sources & kPreviousYear) add(year.accPrevDb);
  if (sources & kCurrentYear) add(year.accDb);

  AccountsSchemaList out;
  // With no usable name there is nothing to list in the IN condition, so the catalogue is not
  // asked.
  if (listed.isEmpty()) return out;
  // One look at the catalogue for all of them.
  QVariantList p{table};
  // The table name already stands first in p, matching its placeholder ahead of the schema list.
  const QString in = boundInList("table_schema", listed, p);
  QStringList held;
  QSqlQuery q = db.query("SELECT table_schema FROM information_schema.tables WHERE table_name = ? AND " + in, p);
  while (q.next()) held << q.value(0).toString();
  // Walking listed instead of held keeps the source order, which the catalogue query does not
  // promise.
  for (const QString& s : listed)
    (held.contains(s) ? out.schemas : out.missing) << s;
  return out;
}

OlderYear olderYear(Db& db, const WorkingYear& year) {
  OlderYear y;
  const QString older = Config::olderYearSchema().trimmed();
  if (older.isEmpty() || !isSafeIdentifier(older)) return y;
  y.circulation = older;
  const QString years = year.seriesDb.isEmpty() ? year.finDb : year.seriesDb;
  if (years.isEmpty() || !isSafeIdentifier(years) || !tableExists(db, years, "ac_fin_year")) return y;
  QSqlQuery q = db.query("SELECT MIN(ac_from_date), MAX(ac_to_date) FROM " + qualified(years, "ac_fin_year") +
                             " WHERE ac_db_name = ?",
                         {older});
  // MIN and MAX give one row even when no year matches, with nulls that become invalid dates; the
  // check on y.to below catches that case.
  if (q.next()) {
    y.from = q.value(0).toDate();
    y.to = q.value(1).toDate();
  }
  if (!y.to.isValid() || !isSafeIdentifier(year.masterDb)) return y;
  // As the previous accounts year is found: the accounts year that ends with the older year, or
  // failing that the one that holds its last day.
  const QVariant acc = db.scalar("SELECT ac_db_name FROM " + qualified(year.masterDb, "ac_fin_year") +
                                     " WHERE ac_from_date <= ? AND ac_to_date >= ?"
                                     " ORDER BY ac_to_date = ? DESC, ac_from_date DESC LIMIT 1",
                                 {y.to, y.to, y.to});
  const QString name = acc.toString().trimmed();
  if (isSafeIdentifier(name)) y.accounts = name;
  return y;
}

SqlPart unionOf(const QList<SqlPart>& branches, UnionRows rows) {
  SqlPart out;
  const QString glue = rows == UnionRows::Distinct ? QStringLiteral(" UNION ") : QStringLiteral(" UNION ALL ");
  for (const SqlPart& b : branches) {
    // Skipped before the glue is added, so an empty branch leaves no dangling UNION.
    if (b.isEmpty()) continue;
    if (!out.sql.isEmpty()) out.sql += glue;
    out.sql += QLatin1Char('(') + b.sql + QLatin1Char(')');
    // Parameters follow in branch order, as their placeholders do in the text.
    out.params << b.params;
  }
  return out;
}

SqlPart unionAcross(const QStringList& schemas, const std::function<SqlPart(const QString& schema)>& branch,
                    UnionRows rows) {
  QList<SqlPart> branches;
  for (const QString& s : schemas) branches << branch(s);
  return unionOf(branches, rows);
}

}  // namespace circ

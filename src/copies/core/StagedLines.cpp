/*
 * Reads the lines and signed changes that staging works with, and builds the SQL for their names.
 * An agent's list begins with its default line, followed by matching subscribers; changes from a
 * staging table become transfer rows, sorted in memory by the shared code comparison.
 */
#include "copies/core/StagedLines.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

// CONCAT_WS skips a NULL address part, so a missing second line leaves no double comma. A NULL
// name makes the whole text NULL.
QString subscriberNameSql(const QString& a) {
  return "CONCAT(" + a + ".sub_name, ',', CONCAT_WS(',', " + a + ".sub_add1, " + a + ".sub_add2, " + a + ".sub_add3))";
}

QString lineNameSql(const QString& a) { return "IF(" + a + ".sub_code IS NULL, 'DEFAULT', " + subscriberNameSql(a) + ")"; }

QVector<QPair<QString, QString>> agentLines(Db& db, const CopiesScope& s, const QString& agentCode) {
  const QString agent = agentCode.trimmed();
  QVector<QPair<QString, QString>> out{{defaultSubCode(agent), QStringLiteral("DEFAULT")}};
  // A blank agent would turn the pattern below into one that matches every agent code.
  if (agent.isEmpty()) return out;
  BulkReader q(db,
               "SELECT sm.sub_code, " + subscriberNameSql("sm") + " FROM " +
                   qualified(s.schema, "circ_subscribermaster") +
                   " sm WHERE unit_code = ? AND sub_agent_code LIKE ? ORDER BY sub_code",
               {s.unit, "%" + likeLiteral(agent) + "%"});
  while (q.next()) out << qMakePair(q.text(0), q.text(1));
  return out;
}

QVector<ListedStagedRow> signedChangesOn(Db& db, const CopiesScope& s, const QString& table, const QString& change,
                                         const QString& where, const QVariantList& whereParams, const QDate& day) {
  // The caller's `where` comes last in the statement, so its parameters follow the unit and
  // product.
  BulkReader q(db,
               "SELECT a.amendment_agent_code, a.amendment_agent_slno, a.amendment_copy_type, a.amendment_sub_code, " +
                   change + ", IFNULL(sm.sub_name, 'DEFAULT'), ct.copy_name FROM " + qualified(s.schema, table) +
                   " a JOIN " + qualified(s.schema, "copytypemaster") +
                   " ct ON ct.copy_code = a.amendment_copy_type LEFT JOIN " +
                   qualified(s.schema, "circ_subscribermaster") +
                   " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = a.unit_code"
                   " WHERE a.unit_code = ? AND a.amendment_product_code = ? AND " +
                   where,
               QVariantList{s.unit, s.product} + whereParams);
  QVector<ListedStagedRow> out;
  while (q.next()) {
    ListedStagedRow r;
    r.row.line = {q.text(0), q.text(1), q.text(2), q.text(3), QString()};
    const int v = q.toInt(4);
    // A change of 5 gives plus 5, minus 0; -3 gives plus 0, minus 3; 0 gives 0 for both.
    r.row.plus = v > 0 ? v : 0;
    r.row.minus = v > 0 ? 0 : -v;
    // The date is the caller's day, not one read from the table.
    r.row.date = day;
    r.name = q.text(5);
    r.copyName = q.text(6);
    out << r;
  }
  std::stable_sort(out.begin(), out.end(), [](const ListedStagedRow& a, const ListedStagedRow& b) {
    return agentThenLineBefore(a.row.line.agentCode, a.row.line.subCode, b.row.line.agentCode, b.row.line.subCode);
  });
  return out;
}

}  // namespace circ

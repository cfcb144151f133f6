/*
 * Lists one day's own-sale amendments and deletes one of them, putting the agent's line back to
 * what its remaining amendments say. A row from the list is turned into a ShownRecord, and the
 * deletion compares that record with the database under lock before it touches anything. The list,
 * the record and the deletion share one day and kind condition, so a row that has left the list's
 * day or kind cannot be deleted through it. Deleting the amendment, resetting the line and
 * rebuilding its spans commit together.
 */
#include "copies/core/AmendmentDeletion.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"

namespace circ {

namespace {

const QString kOwnSale = QStringLiteral("CP00000001");

// The day's own-sale rows of the unit and product.
const QString kDayOwnSale = QStringLiteral(
    " a.amendment_date = ? AND a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_copy_type = ?"
    " AND a.amendment_sub_code LIKE 'DEF%'");

}  // namespace

// The join to the agent master is an inner one, so an amendment whose agent serial number has no
// master row in the unit is not listed.
QList<QVariantList> dayOwnSaleAmendments(Db& db, const WorkingYear& year, const QDate& day, const QString& agentCode) {
  QString sql = "SELECT a.amendment_code, a.amendment_agent_code, m.agent_name, a.amendment_previous_copies,"
                " a.amendment_plus, a.amendment_minus, a.amendment_total FROM " +
                qualified(year.finDb, "amendment") + " a JOIN " + qualified(year.finDb, "circ_agmaster") +
                " m ON m.agent_slno = a.amendment_agent_serialno AND m.unit_code = a.unit_code WHERE" + kDayOwnSale;
  // The values follow the placeholders in kDayOwnSale; the agent's code comes last because its
  // condition is appended after them.
  QVariantList p{day, year.unit, year.product, kOwnSale};
  if (!agentCode.trimmed().isEmpty()) {
    sql += " AND a.amendment_agent_code = ?";
    p << agentCode.trimmed();
  }
  sql += " ORDER BY a.amendment_code";
  QSqlQuery q = db.query(sql, p);
  QList<QVariantList> rows;
  while (q.next()) {
    // The fields stand in the list's column order: the texts, then the copies as numbers.
    namespace C = OwnSaleAmendmentCol;
    QVariantList r;
    // The column numbers start at 1 and the query's fields at 0, hence c - 1: Code = 1 reads field
    // 0, Previous = 4 reads field 3.
    for (int c = C::Code; c <= C::AgentName; ++c) r << q.value(c - 1).toString();
    for (int c = C::Previous; c <= C::Total; ++c) r << q.value(c - 1).toInt();
    rows << r;
  }
  return rows;
}

// The agent's name is left out of the comparison: it comes from the master, so a renamed agent
// does not make the amendment count as changed.
ShownRecord listedOwnSaleAmendment(const QVariantList& row, const QDate& day, const CopiesScope& scope) {
  namespace C = OwnSaleAmendmentCol;
  const QString code = row.value(C::Code - 1).toString();
  const ShownRecord::Part part = ShownRecord::partOf(
      {"SELECT a.amendment_code, a.amendment_agent_code, a.amendment_previous_copies, a.amendment_plus,"
       " a.amendment_minus, a.amendment_total FROM " + qualified(scope.schema, "amendment") +
           " a WHERE a.amendment_code = ? AND" + kDayOwnSale,
       {code.trimmed(), day, scope.unit, scope.product, kOwnSale}});
  // These values must stand in the order of the SELECT above: code, agent code, then previous,
  // plus, minus and total as numbers.
  QVariantList shown{code, row.value(C::AgentCode - 1)};
  for (int c = C::Previous; c <= C::Total; ++c) shown << row.value(c - 1).toInt();
  return ShownRecord::of({part}, {{shown}});
}

// Works line first, amendment second, and answers NotFound, Changed or Deleted. Example: a line
// went from 100 to 120 by one amendment and to 150 by a second; deleting the second sets the line
// to 120, the total of the highest code left. With no amendment left it goes to 0.
DeleteOutcome deleteOwnSaleAmendment(Db& db, const QString& code, const QDate& day, const ShownRecord& listed,
                                     const CopiesScope& scope) {
  const QString am = qualified(scope.schema, "amendment");
  const QString lines = qualified(scope.schema, "circ_ag_copy");
  const QString rowSql = "SELECT a.amendment_agent_code, a.amendment_agent_serialno, a.amendment_copy_type,"
                         " a.amendment_sub_code, a.amendment_scheme_code FROM " + am +
                         " a WHERE a.amendment_code = ? AND" + kDayOwnSale;
  const QVariantList rowParams{code.trimmed(), day, scope.unit, scope.product, kOwnSale};
  const QString lineWhere = " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
                            " AND agent_sub_code = ? AND agent_scheme_code = ?";
  if (code.trimmed().isEmpty()) return DeleteOutcome::NotFound;
  // A deadlock or a lock wait the server ends runs the deletion again from its first reading.
  DeleteOutcome out = DeleteOutcome::NotFound;
  Transaction::run(db, [&](Transaction& t) {
    // A rerun must not keep the answer of the try before it, such as Changed.
    out = DeleteOutcome::NotFound;
    // This first reading takes no lock; it only tells which line the amendment belongs to, so that
    // the line can be locked before the amendment.
    QSqlQuery q = db.query(rowSql, rowParams);
    if (!q.next()) return;
    const CopyLine line{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()};
    // The order is that of the placeholders in lineWhere and in the subquery of the update, which
    // is why the update can bind the list twice.
    const QVariantList lineKey{scope.unit, scope.product, line.agentCode, line.copyType, line.subCode, line.schemeCode};
    // The line first, as the posting locks it, then the row again: another workstation may have
    // deleted it meanwhile.
    db.query("SELECT agent_current_copy FROM " + lines + lineWhere + " FOR UPDATE", lineKey);
    QSqlQuery again = db.query(rowSql + " FOR UPDATE", rowParams);
    if (!again.next()) return;
    // The row as listed, or nothing is deleted.
    if (!listed.stillAsShown(db)) {
      out = DeleteOutcome::Changed;
      return;
    }
    db.exec("DELETE FROM " + am + " WHERE amendment_code = ? AND unit_code = ? AND amendment_product_code = ?",
            {code.trimmed(), scope.unit, scope.product});
    // The running copies are those of the line's latest remaining amendment.
    db.exec("UPDATE " + lines + " SET agent_current_copy = COALESCE((SELECT amendment_total FROM " + am +
                " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
                " ORDER BY amendment_code DESC LIMIT 1), 0)" + lineWhere,
            lineKey + lineKey);
    // The spans are rebuilt after the row is gone and before the commit, so the line's copies and
    // its spans change together.
    rebuildLineSpans(db, scope, line);
    t.commit();
    out = DeleteOutcome::Deleted;
  });
  return out;
}

}  // namespace circ

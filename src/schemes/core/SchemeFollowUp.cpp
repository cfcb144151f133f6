/*
 * Reads and sets the payments of one scheme enrolment, and reads its amendments, copy lines and a
 * copy check over a unit's enrolments. A payment is written in two steps: readSchemePayment gives
 * the stored values with a record of what was shown, and applySchemePayment needs that result back
 * to tell whether another workstation has changed the rows since. The payment remark doubles as a
 * receipt number, so applying a payment also sets the subscriber on that receipt in the receipt
 * tables that exist. The other functions only read.
 */
#include "schemes/core/SchemeFollowUp.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "common/core/ShownRecord.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

// Gives nine cells per amendment, oldest first: the short date, seven columns as text and the
// transfer state. An unstaged table is asked for NULL in place of the flag, so both kinds of table
// are read by the same column positions.
QList<QStringList> amendmentRows(Db& db, const WorkingYear& year, const QString& table, bool staged,
                                 const QString& serial, const QString& agentCode) {
  QSqlQuery q = db.query("SELECT amendment_date, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
                         " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, " +
                             QString(staged ? "amendment_transfer_flag" : "NULL") + " FROM " +
                             qualified(year.finDb, table) +
                             " WHERE amendment_agent_code = ? AND amendment_scheme_code = ? AND unit_code = ?"
                             " AND amendment_product_code = ? ORDER BY amendment_date, amendment_code",
                         {agentCode.trimmed(), serial, year.unit, year.product});
  QList<QStringList> out;
  while (q.next()) {
    QStringList r{shortDate(q.value(0).toDate())};
    for (int i = 1; i < 8; ++i) r << q.value(i).toString();
    // Only flag 2 reads as Pending; any other value, a NULL (read as 0) included, shows as
    // Transferred. Unstaged rows get an empty cell, which keeps the row at nine.
    r << (staged ? (q.value(8).toInt() == 2 ? "Pending" : "Transferred") : QString());
    out << r;
  }
  return out;
}

}  // namespace

namespace {
// The receipt tables a payment's remark may name a receipt of, where they exist.
QList<std::pair<QString, QString>> receiptTables(Db& db, const WorkingYear& year) {
  QList<std::pair<QString, QString>> all{{year.finDb, "circ_genreceipt"}};
  if (!Config::olderYearSchema().isEmpty()) all.append({Config::olderYearSchema(), "circ_genreceipt"});
  all.append({year.masterDb, "acc_genreceipt"});
  QList<std::pair<QString, QString>> out;
  // The name check stands first because schema names are joined into the SQL text, where they
  // cannot be bound as values.
  for (const auto& t : all)
    if (isSafeIdentifier(t.first) && tableExists(db, t.first, t.second)) out << t;
  return out;
}

// What Apply writes, as shown: the enrolment's payments (part 0), then the subscriber of the
// receipt `remarks` names in each receipt table.
QList<ShownRecord::Part> paymentParts(Db& db, const WorkingYear& year, const QString& serial, const QString& remarks) {
  // The payments must stay the first part: applySchemePayment asks for part 0 alone when the
  // remark names another receipt.
  QList<ShownRecord::Part> parts{ShownRecord::rowsOf(year.finDb, "circ_schemedet",
                                                     {"sch_paid_amt", "sch_chq_paid_amt", "sch_pay_remarks"},
                                                     {{"sch_slno", serial.trimmed()}, {"unit_code", year.unit}})};
  // The receipt's unit is taken from the second to fourth characters of its number: "A123456" is
  // looked up in unit "123", whatever the working unit is.
  for (const auto& [schema, table] : receiptTables(db, year))
    parts << ShownRecord::rowsOf(schema, table, {"grec_sub_code"}, {{"grec_no", remarks}, {"unit_code", remarks.mid(1, 3)}});
  return parts;
}
}  // namespace

// Where the unit has no such enrolment, the result comes back with found unset and no shown
// record, and applySchemePayment refuses to write from it.
SchemePayment readSchemePayment(Db& db, const WorkingYear& year, const QString& serial) {
  SchemePayment p;
  QSqlQuery q = db.query("SELECT sch_paid_amt, sch_chq_paid_amt, sch_pay_remarks FROM " +
                             qualified(year.finDb, "circ_schemedet") + " WHERE sch_slno = ? AND unit_code = ?",
                         {serial.trimmed(), year.unit});
  if (!q.next()) return p;
  p.found = true;
  p.cash = Money::fromVariant(q.value(0));
  p.cheque = Money::fromVariant(q.value(1));
  p.remarks = q.value(2).toString();
  p.shown = ShownRecord::read(db, paymentParts(db, year, serial, p.remarks));
  return p;
}

PaymentApplied applySchemePayment(Db& db, const WorkingYear& year, const QString& serial, const QString& subCode,
                                  const SchemePayment& p, const SchemePayment& shown) {
  // Run again after a deadlock or a lock wait that ended (the enrolment saved elsewhere).
  PaymentApplied applied = PaymentApplied::NotStored;
  // The body may run more than once, so each way out of it sets the outcome afresh. FOR UPDATE
  // holds the enrolment's row from here to the end of the transaction, so its payments cannot
  // change between the comparison and the update.
  Transaction::run(db, [&](Transaction& t) {
    // No enrolment, no receipt handed to its subscriber; payments set at another workstation
    // since the window showed them, or the shown receipt handed to another subscriber, are not
    // written over.
    if (!db.scalar("SELECT 1 FROM " + qualified(year.finDb, "circ_schemedet") +
                       " WHERE sch_slno = ? AND unit_code = ? FOR UPDATE",
                   {serial.trimmed(), year.unit})
             .isValid()) {
      applied = PaymentApplied::NotStored;
      return;
    }
    const QString receipt = p.remarks;
    // A null and an empty remark compare equal in Qt, so a remark left blank counts as the shown
    // one.
    const bool shownReceipt = shown.found && receipt == shown.remarks;
    // With the receipt unchanged, its subscriber links are compared as well as the payments. With
    // another receipt, the old one's links are not about to be written, so only the payments have
    // to match.
    if (!shown.found || !shown.shown.stillAsShown(db, shownReceipt ? -1 : 0)) {
      applied = PaymentApplied::ChangedElsewhere;
      return;
    }
    // A null QString would be bound as SQL NULL, so an empty text is written instead.
    db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                " SET sch_paid_amt = ?, sch_chq_paid_amt = ?, sch_pay_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
            {p.cash.toVariant(), p.cheque.toVariant(), p.remarks.isNull() ? QStringLiteral("") : p.remarks,
             serial.trimmed(), year.unit});
    const QString unit = receipt.mid(1, 3);
    // A receipt the remark names anew was shown by no window: only its subscriber link is set.
    std::optional<UnshownWrites> namedAnew;
    // The optional lets the guard exist only for a newly named receipt while still lasting to the
    // end of the body, over the loop and the commit. The payments update above runs before it and
    // stays outside it.
    if (!shownReceipt) namedAnew.emplace(db);
    // A table that does not hold the receipt simply has no row changed; the outcome is Applied all
    // the same.
    for (const auto& [schema, table] : receiptTables(db, year))
      db.exec("UPDATE " + qualified(schema, table) + " SET grec_sub_code = ? WHERE grec_no = ? AND unit_code = ?",
              {subCode.isNull() ? QStringLiteral("") : subCode, receipt, unit});
    t.commit();
    applied = PaymentApplied::Applied;
  });
  return applied;
}

// Both amendment lists are for the working product, while the copy lines are read for every
// product and so carry the product code as their first cell.
SchemeStanding readSchemeStanding(Db& db, const WorkingYear& year, const QString& serial, const QString& agentCode) {
  SchemeStanding s;
  s.amendments = amendmentRows(db, year, "amendment", false, serial, agentCode);
  s.staged = amendmentRows(db, year, "temp_amendment", true, serial, agentCode);
  QSqlQuery q = db.query("SELECT agent_product_code, agent_current_copy FROM " + qualified(year.finDb, "circ_ag_copy") +
                             " WHERE agent_scheme_code = ? AND unit_code = ? AND agent_code = ?",
                         {serial.trimmed(), year.unit, agentCode.trimmed()});
  while (q.next()) s.lines << QStringList{q.value(0).toString(), q.value(1).toString()};
  return s;
}

// The left join keeps an enrolment whose subscriber is not found in the unit, with an empty agent
// code. The amendment subquery matches on the agent itself, so its cell is either that agent's
// code or empty when he has no amendment. The copies are cast to text so that a line of 0 copies
// shows "0" and a missing line shows empty.
QList<SchemeCopyTestRow> schemeCopyTest(Db& db, const QString& unit, bool active, const QString& serial,
                                        const WorkingYear& year) {
  const QString y = year.finDb;
  // One query: each look-up is a subquery of the enrolment's row. The amendments are those of
  // the working unit, whichever unit is tested; the copy line is found in any unit.
  QString sql = "SELECT d.sch_slno, d.sch_sub_code, IFNULL(s.sub_agent_code, ''),"
                " (SELECT am.amendment_agent_code FROM " +
                qualified(y, "amendment") +
                " am WHERE am.unit_code = ? AND am.amendment_product_code = ? AND am.amendment_sub_code = d.sch_sub_code"
                " AND am.amendment_agent_code = TRIM(s.sub_agent_code) ORDER BY am.amendment_code DESC LIMIT 1),"
                " d.sch_from_date, d.sch_to_date,"
                " IFNULL((SELECT CAST(ln.agent_current_copy AS CHAR) FROM " +
                qualified(y, "circ_ag_copy") +
                " ln WHERE ln.agent_scheme_code = d.sch_slno AND ln.agent_sub_code = d.sch_sub_code"
                " AND ln.agent_code = IFNULL(s.sub_agent_code, '') LIMIT 1), ''),"
                " (SELECT g.agent_serialno FROM " +
                qualified(y, "circ_agdetails") +
                " g WHERE g.agent_code = IFNULL(s.sub_agent_code, '') AND g.unit_code = ? LIMIT 1)"
                " FROM " +
                qualified(y, "circ_schemedet") + " d LEFT JOIN " + qualified(y, "circ_subscribermaster") +
                " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?"
                " WHERE d.unit_code = ? AND d.sch_pdt_code = ?";
  // The values follow the placeholders in text order. Testing unit "002" while working in "001"
  // binds "001" for the amendments, then "002" for the agent details, the subscriber and the
  // enrolment.
  QVariantList p{year.unit, year.product, unit, unit, unit, year.product};
  // A NULL status satisfies neither comparison, so such an enrolment is in neither list.
  sql += active ? " AND d.sch_status <> 1" : " AND d.sch_status = 1";
  // A blank serial tests the whole unit. The condition and its value are added together, after the
  // others, to keep placeholders and values in step.
  if (!serial.trimmed().isEmpty()) {
    sql += " AND d.sch_slno = ?";
    p << serial.trimmed();
  }
  sql += " ORDER BY d.sch_slno";
  QSqlQuery q = db.query(sql, p);
  QList<SchemeCopyTestRow> out;
  while (q.next())
    out << SchemeCopyTestRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toDate(),   q.value(5).toDate(),
                             q.value(6).toString(), q.value(7).toString()};
  return out;
}

}  // namespace circ

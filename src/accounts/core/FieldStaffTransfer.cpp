/*
 * Lists the field collections that are neither transferred nor cancelled and turns chosen ones
 * into receipts through ReceiptPosting. The lookup yields a user id, pending reads that user's
 * collections by the same creation dates, and each row it returns carries the FieldStaffReceipt
 * that transfer takes. Neither list locks anything, so a row can be out of date by the time it is
 * transferred.
 */
#include "accounts/core/FieldStaffTransfer.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"

namespace circ {

namespace {
// A NULL amount, such as a collection without returns, reads as zero.
Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }
}  // namespace

LookupRequest FieldStaffTransfer::userLookup(const WorkingYear& year, const QDate& from, const QDate& to) {
  LookupRequest r;
  // DISTINCT gives a user one row however many collections are waiting. DATE() cuts off the time,
  // so a collection made at 18:30 on the last day is still in the range.
  r.sql = "SELECT DISTINCT u.user_id, e.emp_name FROM " + qualified(year.finDb, "circ_fs_receipt") + " f"
          " JOIN " + qualified(year.masterDb, "userdetails") + " u ON u.user_id = f.created_by"
          " JOIN " + qualified(year.hrDb, "hr_employee") + " e ON e.emp_slno = u.user_emp_slno"
          " WHERE f.unit_code = ? AND DATE(f.created_date) BETWEEN ? AND ?"
          " AND f.rec_transfer_flag = 0 AND f.rec_cancel_flag = 0";
  r.params = {year.unit, from, to};
  r.displayFields = 2;
  r.title = QStringLiteral("Field Promoter");
  r.formWidth = 4000;
  r.columns = {{0, QStringLiteral("Promoter Code")}, {4000, QStringLiteral("Promoter Name")}};
  return r;
}

QVector<PendingCollection> FieldStaffTransfer::pending(Db& db, const WorkingYear& year, const QString& userId,
                                                       const QDate& from, const QDate& to) {
  QVector<PendingCollection> out;
  // Without a user there is nothing to match created_by with, so the list is empty and no query
  // runs.
  if (userId.trimmed().isEmpty()) return out;
  const QString f = ident(year.finDb);
  // The inner joins drop a collection whose agent is not in the unit's master or has no details
  // for the year's product. The bank is a left join, so a collection without a known bank stays in
  // the list with empty bank texts. The year's product is bound to the agent details; the
  // collection's own product is fixed in the WHERE.
  QSqlQuery q = db.query(
      "SELECT f.rec_no, f.rec_product_code, f.rec_agent_code, f.rec_agent_slno, f.rec_pay_type, f.rec_amount,"
      " f.rec_chq_no, f.rec_chq_date, f.rec_bank_code, f.rec_sales_security, f.rec_return, f.rec_masthead,"
      " f.created_date, m.agent_name, m.agent_location, d.agent_promoter_code, b.bank_name, b.bank_location"
      " FROM " + f + ".circ_fs_receipt f"
      " JOIN " + f + ".circ_agmaster m ON m.agent_slno = f.rec_agent_slno AND m.unit_code = ?"
      " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = f.rec_agent_slno AND d.unit_code = ?"
      "  AND d.agent_product_code = ?"
      " LEFT JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = f.rec_bank_code"
      " WHERE f.rec_product_code = 'BRV' AND f.created_by = ? AND DATE(f.created_date) BETWEEN ? AND ?"
      "  AND f.rec_cancel_flag = 0 AND f.rec_transfer_flag = 0"
      " ORDER BY f.created_date, f.rec_no",
      {year.unit, year.unit, year.product, userId.trimmed(), from, to});
  while (q.next()) {
    PendingCollection c;
    // A reference into c, so filling r fills the receipt that is appended with it.
    FieldStaffReceipt& r = c.receipt;
    r.recNo = q.value(0).toString();
    c.product = q.value(1).toString();
    r.agentCode = q.value(2).toString();
    r.agentSerial = q.value(3).toString();
    r.payType = q.value(4).toInt();
    r.amount = money(q.value(5));
    r.chequeNo = q.value(6).toString();
    r.chequeDate = q.value(7).toDate();
    r.bankCode = q.value(8).toString();
    r.security = q.value(9).toInt();
    r.returns = money(q.value(10));
    r.masthead = money(q.value(11));
    c.created = q.value(12).toDateTime();
    c.agentName = q.value(13).toString();
    c.agentLocation = q.value(14).toString();
    r.promoterCode = q.value(15).toString();
    c.bankName = q.value(16).toString();
    c.bankLocation = q.value(17).toString();
    out << c;
  }
  return out;
}

TransferOutcome FieldStaffTransfer::transfer(Db& db, const QVector<FieldStaffReceipt>& rows, const QDate& date,
                                             const PostingScope& scope) {
  TransferOutcome out;
  for (const FieldStaffReceipt& r : rows) {
    try {
      // The try stands inside the loop and around the whole transaction, so a refusal ends that
      // one transaction and the next collection still gets its turn: three collections with the
      // second refused give two codes and one message. Another kind of exception passes through,
      // and the caller then gets no outcome, not even for the receipts already written.
      ReceiptPosting::inTransaction(db, [&] { out.receipts << ReceiptPosting(db, scope).transfer(r, date).code; });
    } catch (const ReceiptRefused& e) {
      out.refused << e.message;
    }
  }
  return out;
}

}  // namespace circ

/*
 * Lists agents' outstanding figures with a bonus worked out from their contributions. The
 * contributions are summed per agent into a hash first; the outstanding rows are then read in
 * agent order and each looks up its sum there by code. Totals and bonus are computed here, not in
 * SQL.
 */
#include "pay/core/BrvOnamBonus.h"

#include <QHash>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

// The bonus needs no test of its own, being derived from the contribution.
bool BrvOnamBonusRow::allZero() const {
  return lastDayCopies == 0 && retCopies == 0 && saleCopies == 0 && opBal.isZero() && prevBill.isZero() &&
         receipt.isZero() && retAmt.isZero() && saleAmt.isZero() && debit.isZero() && credit.isZero() &&
         totalOs.isZero() && closing.isZero() && contribution.isZero();
}

QList<BrvOnamBonusRow> BrvOnamBonus::compute(Db& db, const BrvOnamBonusRequest& r) {
  const QString& s = r.schema;
  // Every table of the year: the contributions too, so both readings are of the same year.
  QHash<QString, Money> contribution;
  {
    // Debits of the 'SC' lines alone are summed, over their own date range, both ends included.
    BulkReader q(db, "SELECT bill_agent_code, SUM(bill_debit_amount) FROM " + qualified(s, "brv_billdetails") +
                               " WHERE unit_code = ? AND bill_ac_code = 'SC' AND bill_date BETWEEN ? AND ?"
                               " GROUP BY bill_agent_code",
                           {r.unit, r.scFrom, r.scTo});
    enum Field { AgentCode, Contribution };
    while (q.next()) contribution.insert(q.text(AgentCode), Money::fromVariant(q.value(Contribution)));
  }
  // The values stand in the order of the question marks: product and unit for d, unit for m, then
  // unit, dates and limit for o.
  QVariantList p{r.product, r.unit, r.unit, r.unit, r.from, r.to, r.closingAtMost.toVariant()};
  QString sql =
      "SELECT o.os_agent_code, m.agent_name, m.agent_location, o.os_lastday_copy, o.os_op_bal, o.os_prev_bill,"
      " o.os_receipt, o.os_ret_copy, o.os_ret_amt, o.os_sale_copy, o.os_sale_amt, o.os_debit, o.os_credit,"
      " o.os_closing_bal FROM " + qualified(s, "circ_outstanding") + " o JOIN " + qualified(s, "circ_agdetails") +
      " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = ? AND d.unit_code = ? JOIN " +
      qualified(s, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
      " WHERE o.unit_code = ? AND o.os_from_date >= ? AND o.os_to_date <= ? AND o.os_closing_bal <= ?"
      " AND d.agent_disabled = 0";
  // Zero or less leaves the copies test out. Its value goes in last, as its question mark does.
  if (r.copies > 0) {
    sql += " AND o.os_lastday_copy >= ?";
    p << r.copies;
  }
  if (!r.countFlaggedRows) sql += " AND d.agent_use_flag = 0";
  sql += " ORDER BY d.agent_code";
  QList<BrvOnamBonusRow> out;
  BulkReader q(db, sql, p);
  // The select list's fields, in its order.
  enum Field {
    AgentCode, AgentName, Location, LastDayCopies, Opening, PreviousBill, Receipt, ReturnCopies, ReturnAmount,
    SaleCopies, Sale, Debit, Credit, Closing
  };
  while (q.next()) {
    BrvOnamBonusRow x;
    x.agentCode = q.text(AgentCode);
    x.agentName = q.text(AgentName) + "," + q.text(Location);
    x.lastDayCopies = q.integer(LastDayCopies);
    x.opBal = Money::fromVariant(q.value(Opening));
    x.prevBill = Money::fromVariant(q.value(PreviousBill));
    x.receipt = Money::fromVariant(q.value(Receipt));
    x.retCopies = q.integer(ReturnCopies);
    x.retAmt = Money::fromVariant(q.value(ReturnAmount));
    x.saleCopies = q.integer(SaleCopies);
    x.saleAmt = Money::fromVariant(q.value(Sale));
    x.debit = Money::fromVariant(q.value(Debit));
    x.credit = Money::fromVariant(q.value(Credit));
    x.closing = Money::fromVariant(q.value(Closing));
    // Opening 1000, receipt 400, returns 100, debit 50 and credit 30 give 520; the sale and the
    // previous bill do not enter.
    x.totalOs = x.opBal - x.receipt - x.retAmt + x.debit - x.credit;
    // An agent without contribution lines gets a default Money. This must be set before allZero is
    // asked, so that a contribution alone keeps a row.
    x.contribution = contribution.value(x.agentCode);
    // A contribution of 101 gives 25.25; working in double keeps fractions below a hundredth.
    x.bonus = x.contribution.toDouble() * 25.0 / 100.0;
    // A row with nothing to show is left out, but the first row always stands.
    if (!out.isEmpty() && x.allZero()) continue;
    out << x;
  }
  return out;
}

}  // namespace circ

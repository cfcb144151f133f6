#pragma once
// The detail rows' debits and credits of a built ledger, and the same read plainly from a
// generated year of bill lines (BillLinesYear.h).
#include <vector>

#include "BenchSupport.h"
#include "common/core/Db.h"
#include "ledgers/core/LedgerBuilder.h"

namespace circ::bench {

// The debits and credits of the ledger's detail rows.
struct Sides {
  Money debit, credit;
  bool operator==(const Sides&) const = default;
  QString text() const { return bench::describe(debit) + " / " + bench::describe(credit); }
};
inline Sides detailSides(const std::vector<LedgerRow>& rows) {
  Sides s;
  for (const LedgerRow& r : rows)
    if (r.style == LedgerRowStyle::Detail) s = {s.debit + r.cells[3].value, s.credit + r.cells[4].value};
  return s;
}
// The same read plainly from both products' tables: the debits of the month's lines but the
// security openings, each agent's sale lines (with copies) of both products taken together as
// the bill's one amount, to the paisa (a Sunday's amounts are in thousandths); the credits of its
// returns, each to the paisa (receipts stand on rows of their own).
inline Sides plainSides(Db& db, const QDate& from, const QDate& to) {
  const QString lines =
      QString("SELECT bill_agent_code a, IF(bill_type = 1 AND bill_copies > 0, bill_debit_amount, 0) sale,"
              " IF(bill_type NOT IN (1, 9), bill_debit_amount, 0) other,"
              " IF(bill_ac_code = 'RTN', ROUND(bill_credit_amount, 2), 0) credit FROM %1"
              " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?");
  const QList<QVariantList> r =
      db.rows("SELECT SUM(ROUND(sale, 2) + other), SUM(credit) FROM (SELECT a, SUM(sale) sale, SUM(other) other,"
              " SUM(credit) credit FROM (" + lines.arg("zav_billdetails") + " UNION ALL " + lines.arg("wkly_billdetails") +
              ") x GROUP BY a) y",
              {from, to, from, to});
  return {Money::fromVariant(r[0][0]), Money::fromVariant(r[0][1])};
}

}  // namespace circ::bench

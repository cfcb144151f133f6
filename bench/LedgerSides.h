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
// security openings, the credits of its returns (receipts stand on rows of their own).
inline Sides plainSides(Db& db, const QDate& from, const QDate& to) {
  Sides s;
  for (const char* t : {"zav_billdetails", "wkly_billdetails"}) {
    const QList<QVariantList> r = db.rows(QString("SELECT SUM(IF(bill_type <> 9, bill_debit_amount, 0)),"
                                                  " SUM(IF(bill_ac_code = 'RTN', bill_credit_amount, 0)) FROM %1"
                                                  " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?")
                                              .arg(t),
                                          {from, to});
    s = {s.debit + Money::fromVariant(r[0][0]), s.credit + Money::fromVariant(r[0][1])};
  }
  return s;
}

}  // namespace circ::bench

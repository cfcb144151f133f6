#include "common/core/MonthlyBillDates.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

QList<QDate> monthlyBillDates(Db& db, const QString& schema, const QString& product, const QDate& from,
                              const QDate& to) {
  QList<QDate> out;
  BulkReader q(db,
               "SELECT bill_date FROM " + qualified(schema, "circ_monthlybilldate") +
                   " WHERE product_code = ? AND bill_date BETWEEN ? AND ? ORDER BY bill_date",
               {product, from, to});
  while (q.next()) out << q.date(0);
  return out;
}

}  // namespace circ

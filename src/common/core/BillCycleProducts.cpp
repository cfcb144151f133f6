#include "common/core/BillCycleProducts.h"

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"

namespace circ {

QString workingProductBillCycle() {
  return ScalarQuery("SELECT product_bill_cycle FROM productmaster WHERE product_code = ?", {ctx().ProductCode});
}

QList<CycleProduct> productsOfWorkingBillCycle() {
  QList<CycleProduct> out;
  const QString cycle = workingProductBillCycle();
  if (cycle.isEmpty()) return out;
  QSqlQuery q = Db::shared().query(
      "SELECT product_code, product_name FROM productmaster WHERE product_bill_cycle = ? AND product_active = 0 "
      "ORDER BY product_code",
      {cycle.toInt()});
  while (q.next()) out.append({q.value(0).toString(), q.value(1).isNull() ? QString() : q.value(1).toString()});
  return out;
}

}  // namespace circ

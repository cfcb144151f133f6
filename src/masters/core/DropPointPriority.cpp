#include "masters/core/DropPointPriority.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<Route> routesByName() {
  const WorkingContext& c = ctx();
  QSqlQuery q = Db::shared().query("SELECT vehicle_code, vehicle_name FROM " +
                                       qualified(c.FinDb, "circ_vehiclemaster") +
                                       " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_name, "
                                       "vehicle_code",
                                   {c.UnitCode, c.ProductCode});
  QList<Route> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

PriorityTarget dropPointPriorityTarget(const QString& routeCode) {
  const WorkingContext& c = ctx();
  PriorityTarget t;
  t.schema = c.FinDb;
  t.table = "circ_droppingpoint";
  t.codeColumn = "drop_code";
  t.nameColumn = "drop_name";
  t.priorityColumn = "drop_priority";
  t.scope = {{"unit_code", c.UnitCode}, {"drop_vehicle", routeCode.trimmed()}, {"drop_product_code", c.ProductCode}};
  t.number = PriorityNumber::Decimal;
  return t;
}

QString routePriorityBase(int place) { return QString::number(place) + ".00000"; }

}  // namespace circ

/*
 * Lists the routes of a unit and product and describes how the dropping points along one of them
 * are ordered.
 */
#include "masters/core/DropPointPriority.h"

#include "common/core/Db.h"

namespace circ {

QList<Route> routesByName(const WorkingYear& year) {
  // The code settles the order of routes with equal names, so a route keeps its place in the list
  // from one read to the next.
  QSqlQuery q =
      Db::shared().query("SELECT vehicle_code, vehicle_name FROM " + qualified(year.finDb, "circ_vehiclemaster") +
                             " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_name, "
                             "vehicle_code",
                         {year.unit, year.product});
  QList<Route> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

PriorityTarget dropPointPriorityTarget(const WorkingYear& year, const QString& routeCode) {
  PriorityTarget t;
  t.schema = year.finDb;
  t.table = "circ_droppingpoint";
  t.codeColumn = "drop_code";
  t.nameColumn = "drop_name";
  t.priorityColumn = "drop_priority";
  // The route code is compared without surrounding blanks, so a padded code still finds its
  // points.
  t.scope = {{"unit_code", year.unit}, {"drop_vehicle", routeCode.trimmed()}, {"drop_product_code", year.product}};
  t.number = PriorityNumber::Decimal;
  return t;
}

QString routePriorityBase(int place) { return QString::number(place) + ".00000"; }

}  // namespace circ

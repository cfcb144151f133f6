/*
 * Builds the description of how the areas of one unit and product are ordered: table, columns,
 * scope and whole-number priorities.
 */
#include "masters/core/AreaPriority.h"

namespace circ {

PriorityTarget areaPriorityTarget(const WorkingYear& year) {
  PriorityTarget t;
  t.schema = year.finDb;
  t.table = "circ_area";
  t.codeColumn = "area_code";
  t.nameColumn = "area_name";
  t.priorityColumn = "area_priority";
  t.scope = {{"area_master_unit", year.unit}, {"area_product_code", year.product}};
  t.number = PriorityNumber::Whole;
  return t;
}

}  // namespace circ

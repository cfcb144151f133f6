#include "masters/core/AreaPriority.h"

#include "common/core/WorkingContext.h"

namespace circ {

PriorityTarget areaPriorityTarget() {
  const WorkingContext& c = ctx();
  PriorityTarget t;
  t.schema = c.FinDb;
  t.table = "circ_area";
  t.codeColumn = "area_code";
  t.nameColumn = "area_name";
  t.priorityColumn = "area_priority";
  t.scope = {{"area_master_unit", c.UnitCode}, {"area_product_code", c.ProductCode}};
  t.number = PriorityNumber::Whole;
  return t;
}

}  // namespace circ

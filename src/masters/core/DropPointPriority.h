#pragma once
// The delivery order of the dropping points along a route (`drop_priority` of
// `circ_droppingpoint`, ascending), and the routes it is set for.
#include <QList>
#include <QString>

#include "common/core/PriorityStore.h"
#include "common/core/WorkingContext.h"

namespace circ {

struct Route {
  QString code;
  QString name;
};

// The routes of the year's unit and product, by name.
QList<Route> routesByName(const WorkingYear& year);

// The dropping points of one route of the year's unit and product.
PriorityTarget dropPointPriorityTarget(const WorkingYear& year, const QString& routeCode);

// The numbering base of the route at `place` (counted from 1) in the list of routes:
// "3.00000", whose points Reset numbers 3.00001, 3.00002 ...
QString routePriorityBase(int place);

}  // namespace circ

#pragma once
// The other-sales orders behind one figure of the sales copy charts or of the orders drop
// chart: one row per order with its subscriber, agent, canvasser, servicer, decisions and
// comments, grouped by region, promoter or unit. The status filter is the charts' own status
// class, so a figure and its list always agree.
#include <QList>
#include <QString>
#include <QStringList>

#include "othersales/core/ChartDrill.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct OrderDetailRow {
  QString groupKey, groupName;
  int crmFlag = 0;
  int startFlag = 0;
  int copies = 0;
  int type = 0;
  // Sale type, code, canvassed, created, subscriber name, address, phone, copies, start date,
  // agent code, agent name, subscriber code, registration number, canvassed by, department,
  // serviced by, department, status by, status date, CRM comments, updated by, updated time,
  // CIRC comments, updated by, updated time, unit, region, promoter.
  QStringList cells;
};

// `droppedOnly`: approved, started orders whose copies are now none.
QList<OrderDetailRow> orderDetails(Db& db, const DrillFilter& f, bool droppedOnly, const WorkingYear& working = {});

}  // namespace circ

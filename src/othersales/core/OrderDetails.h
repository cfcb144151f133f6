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
  // The texts in OrderCell order.
  QStringList cells;
};

// The texts of an order's row, in the order of the query's fields after the flags.
namespace OrderCell {
enum : int {
  SaleType, Code, Canvassed, Created, SubName, Address, Phone, Copies, StartDate, AgentCode, AgentName, SubCode, RegNo,
  CanvassedBy, CanvasserDepartment, ServicedBy, ServicerDepartment, StatusBy, StatusDate, CrmComments, CrmUpdatedBy,
  CrmUpdatedTime, CircComments, CircUpdatedBy, CircUpdatedTime, Unit, Region, Promoter
};
}  // namespace OrderCell

// `droppedOnly`: approved, started orders whose copies are now none.
QList<OrderDetailRow> orderDetails(Db& db, const DrillFilter& f, bool droppedOnly, const WorkingYear& working);

}  // namespace circ

#pragma once
// The amendments behind one figure of the copies drop chart: every minus amendment of the
// chosen units, copy types and days, with its agent, subscriber, unit, region and promoter,
// grouped under the chart's row kind.
#include <QList>
#include <QString>

#include "othersales/core/ChartDrill.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct DroppedCopiesRow {
  QString groupKey, groupName;
  QString copyName;
  QString agentCode, agentName, agentLocation, agentPhone;
  int minus = 0;
  QString subCode, subName, subAddress, subPhone;
  QString unit, region, promoter;
};

// Region rows when the filter names a region or comes from a chart by region, promoter rows
// likewise, unit rows otherwise; in group order, then by agent code.
QList<DroppedCopiesRow> droppedCopies(Db& db, const DrillFilter& f, const WorkingYear& year = {});

}  // namespace circ

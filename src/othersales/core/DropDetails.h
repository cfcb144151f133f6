#pragma once
// The amendments behind one figure of the copies drop chart: every minus amendment of the
// chosen units, copy types and days, with its agent, subscriber, unit, region and promoter,
// grouped under the chart's row kind.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "common/core/ListBlock.h"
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
QList<DroppedCopiesRow> droppedCopies(Db& db, const DrillFilter& f, const WorkingYear& year);

// The looks of the list's two kinds of row, column by column (index c - 1 for column c).
struct DropListLooks {
  std::vector<CellStyle> heading, detail;
};

// The same rows as sheet rows (ReportSheet::setRows), fourteen columns: a heading row (the
// group's name in column 1) wherever the group changes, then each amendment as a detail row
// with its serial from 1 (as text), sale type, agent code, name, location and phone, copies (a
// number), subscriber code, name, address and phone, unit, region and promoter.
std::shared_ptr<ListBlock> droppedCopiesBlock(Db& db, const DrillFilter& f, const DropListLooks& looks,
                                              const WorkingYear& year);

}  // namespace circ

#pragma once
// Copy-days: the copies of a set of copy types summed over the counted days of a period, per
// agent or per group of agents (the unit, a field promoter, an area group). The counted days are
// every day of the period, or the days given (the Saturdays of a weekly product), less the print
// holidays of the unit and product. An agent's day may be capped (a salaried agent's margin
// copies). The copies of each day follow the copies rule of the copy spans (copiesOverRange):
// the total of a line's greatest amendment dated on or before the day, so an amendment dated on
// a holiday counts from the next counted day on. One reading of the spans (a large unit's in
// stretches of agents at once) and one of the agents; no query per agent or day.
//
//   CopyDaysRequest r;
//   r.scope = CopiesScope::unflaggedOnly(year); r.from = from; r.to = to;
//   r.copyTypes = {"CP00000001"};
//   r.dailyCap = margins;                       // agent code -> margin copies
//   r.splitFrom = QDate(2018, 6, 2);            // old and new rule apart
//   const auto f = CopyDays::read(db, r);       // f["A1"].copyDays, .daysWithCopies, ...
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/AgentSelection.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

enum class CopyDaysGroup {
  Agent,      // the agent's code
  Unit,       // the scope's unit: one figure for all its agents
  Promoter,   // agent_promoter_code of the agent's row ("" without one)
  AreaGroup,  // area_master_area of the agent's area ("" without one)
};

struct CopyDaysRequest {
  CopiesScope scope;        // schema, unit, product, flagged rows, one agent or all
  QDate from, to;           // the period, both included
  QList<QDate> days;        // only these days of the period; empty: every day
  bool skipHolidays = true;
  QString holidayProduct;   // whose print holidays are skipped; empty: the scope's product
  QStringList copyTypes;    // empty: every copy type
  CopyDaysGroup group = CopyDaysGroup::Agent;
  QString agentProduct;     // the product of the agent rows that give promoter and area; empty: the scope's
  AgentSelection agents;    // only these agents; empty: every agent with lines
  QHash<QString, int> dailyCap;  // an agent's day counts at most this many copies; absent: no cap
  QDate splitFrom;          // valid: the figures of the days from it on are also given apart
  // Figures per group and copy type, keyed "group" + char 31 + copy type (one reading for every
  // copy type of a period); a cap then holds for each of the agent's copy types apart.
  bool byCopyType = false;
};

struct CopyDaysFigures {
  qint64 copyDays = 0;          // the copies of the counted days, summed
  int daysWithCopies = 0;       // counted days whose figure is not 0
  int daysFromFirstCopies = 0;  // counted days from the first whose figure is not 0, to the end
  qint64 copyDaysFromSplit = 0;    // the part of copyDays on days from splitFrom
  int daysWithCopiesFromSplit = 0; // the part of daysWithCopies from splitFrom
};

class CopyDays {
 public:
  // Figures per group key. Groups whose agents have no copies in the period are absent.
  static QHash<QString, CopyDaysFigures> read(Db& db, const CopyDaysRequest& r);
};

}  // namespace circ

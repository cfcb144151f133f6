#pragma once
// The agent serial number the unit's series "AGENT_<unit>" holds, and what stands at it: an
// agent creation that was interrupted leaves a master row without details, or details without
// a master row, in the way of the next agent. The release clears the way.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct AgentNumberState {
  bool seriesFound = false;
  QString serial;  // the next serial number to issue
  QString name, location;  // of the master row at it (empty: none)
  QList<QStringList> details;  // agent code and product of each details row at it
  bool masterStands() const { return !name.trimmed().isEmpty(); }
  bool detailsStand() const { return !details.isEmpty() && !details.first().value(0).isEmpty(); }
};

// The agent series of the unit.
QString agentSeriesKey(const QString& unit);
// What stands at the series value of the year's unit now, in the year's series and circulation
// schemas (no message when the series is missing).
AgentNumberState agentNumberState(Db& db, const WorkingYear& year);

enum class UnlockAction { Nothing, Advanced, MasterDeleted, DetailsDeleted };
// In one transaction with the series row locked, decides from what stands at the series value
// now: a complete agent moves the series past it; a master row alone or details alone are
// deleted (the series keeps the number).
UnlockAction unlockAgentNumber(Db& db, const WorkingYear& year);

}  // namespace circ

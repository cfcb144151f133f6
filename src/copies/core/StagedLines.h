#pragma once
// The copy lines of an agent that changes staged ahead are typed for: its own default line,
// then the subscribers of the unit whose agent code contains the agent's code.
#include <QVector>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

struct AgentLine {
  QString subCode;
  QString name;  // "DEFAULT" for the default line, else the name, a comma and the address
};

QVector<AgentLine> agentLines(Db& db, const CopiesScope& scope, const QString& agentCode);

// A subscriber's name, a comma and the address, from the subscriber table under `alias`.
QString subscriberNameSql(const QString& alias);
// The same, "DEFAULT" where no subscriber joined (the agent's own line).
QString lineNameSql(const QString& alias);

}  // namespace circ

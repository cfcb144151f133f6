#pragma once
// A large unit's rows read by agent in stretches of agent codes at once, each stretch over a
// connection of its own (runReadsAtOnce): the stretches are disjoint ranges of an index that
// leads with the unit and the agent, and together they hold every row.
#include <QString>
#include <QStringList>

#include "common/core/SqlPart.h"

namespace circ {

class Db;

// Fewer agents than this a stretch are not worth a connection of their own.
inline constexpr int kAgentsPerStretch = 2000;

// Agent codes that cut the unit's agents (of `product`; empty: of every product) into `pieces`
// stretches of about equal size, in the server's order of codes. Codes that no agent holds fall
// into one of the stretches all the same. Fewer stretches where each would hold fewer than
// `minAgents` agents.
QStringList agentStretchBounds(Db& db, const QString& schema, const QString& unit, const QString& product, int pieces,
                               int minAgents = 1);

// Stretch `s` (0 to bounds.size()) as a condition on `column`: from bound s - 1 on, before bound s;
// the first and last stretches are open. Empty when there are no bounds.
SqlPart inAgentStretch(const QString& column, const QStringList& bounds, qsizetype s);

}  // namespace circ

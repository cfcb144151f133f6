#pragma once
// What the ledger and outstanding windows look up besides their sheets: the route box, the
// promoter box of the periodicals' outstanding, the agent named by a code, the Sunday rate.
#include <QString>
#include <optional>

#include "common/core/Lookup.h"
#include "common/core/Money.h"

namespace circ {

class Db;

// The working unit's routes: the evening paper's own for the evening paper, every other
// product's for the others.
LookupRequest ledgerRouteLookup();
// The promoters who look after an agent of the working product in the working unit, each once.
LookupRequest productAgentPromoterLookup();
// The name of the agent with the code as the ledger shows it (empty for none).
QString agentNameOfCode(const QString& agentCode);
// The rate the periodicals' ledger gives its Sunday rows; none without a setting row (a row
// without a value reads 0).
std::optional<Money> sundayDailyRate(Db& db);

}  // namespace circ

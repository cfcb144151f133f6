#pragma once
// What the ledger and outstanding windows look up besides their sheets: the route box, the
// promoter box of the periodicals' outstanding, the agent named by a code, the Sunday rate.
#include <QString>
#include <optional>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The year's unit's routes: the evening paper's own for the evening paper, every other
// product's for the others.
LookupRequest ledgerRouteLookup(const WorkingYear& year);
// The promoters who look after an agent of the year's product in its unit, each once.
LookupRequest productAgentPromoterLookup(const WorkingYear& year);
// The name of the agent with the code as the ledger shows it, in the year's schema (empty for none).
QString agentNameOfCode(const WorkingYear& year, const QString& agentCode);
// The rate the periodicals' ledger gives its Sunday rows; none without a setting row (a row
// without a value reads 0).
std::optional<Money> sundayDailyRate(Db& db);

}  // namespace circ

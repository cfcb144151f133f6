#pragma once
// Lookups shared by the accounts windows.
//
// The agent lookup: agents of the working unit with lines of the
// working product, the typed text found anywhere in code, name or place; columns code, name,
// hidden serial, place. Each window adds the conditions its agents must meet.
#include "common/core/Lookup.h"

namespace circ {

// `conditions` joins the WHERE clause ("m." the agent master, "d." the product line).
LookupRequest agentLookupRequest(const QString& typed, const QString& conditions);

// The bank lookup: code, name, place of the master banks by name and place; with a typed
// text, the banks whose name or place holds it.
LookupRequest bankLookupRequest(const QString& typed);
// The same banks as the cheque windows word them, as their agent lookup: caption "Agents", the
// code column "Agent Code".
LookupRequest chequeBankLookupRequest(const QString& typed);

}  // namespace circ

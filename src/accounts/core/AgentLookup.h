#pragma once
// The agent lookup of the accounts windows: agents of the working unit with lines of the
// working product, the typed text found anywhere in code, name or place; columns code, name,
// hidden serial, place. Each window adds the conditions its agents must meet.
#include "common/core/Lookup.h"

namespace circ {

// `conditions` joins the WHERE clause ("m." the agent master, "d." the product line).
LookupRequest agentLookupRequest(const QString& typed, const QString& conditions);

}  // namespace circ

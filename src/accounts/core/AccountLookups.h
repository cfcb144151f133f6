#pragma once
// Lookups shared by the accounts windows.
//
// The agent lookup: agents of the working unit with lines of the
// working product, the typed text found anywhere in code, name or place; columns code, name,
// hidden serial, place. Each window adds the conditions its agents must meet.
#include <QStringList>

#include "common/core/Lookup.h"

namespace circ {

class Db;

// `conditions` joins the WHERE clause ("m." the agent master, "d." the product line).
LookupRequest agentLookupRequest(const QString& typed, const QString& conditions);

// The bank lookup: code, name, place of the master banks by name and place; with a typed
// text, the banks whose name or place holds it.
LookupRequest bankLookupRequest(const QString& typed);
// The same banks as the cheque windows word them, as their agent lookup: caption "Agents", the
// code column "Agent Code".
LookupRequest chequeBankLookupRequest(const QString& typed);

// The subscribers of the scheme `schemeCode` in the working unit (scheme subscription code,
// name, three address lines, subscription serial); with a typed text, those whose name holds it,
// with `anyColumn` also those whose code or serial does. Its own caption is "Scheme".
LookupRequest schemeSubscriberLookupRequest(const QString& schemeCode, const QString& typed, bool anyColumn);

// The installation's pay types by name, in the order of their codes (cash first).
QStringList payTypeNames(Db& db);

}  // namespace circ

#pragma once
// The F1 lookups of the promoter and area-group boxes many windows share: each gives the query
// with its bound values and the lookup window's caption and columns ("Field Promoter" with
// "Promoter Code" and "Promoter Name"; "Area Group" with "Code" and "Group Name"). A window
// that words them otherwise changes the caption and columns only.
#include <QString>

#include "common/core/Lookup.h"

namespace circ {

// The unit's promoters of the working product, by name; `namedOnly`: those with a name.
LookupRequest productPromoterLookup(const QString& unitCode, bool namedOnly = false);
// The unit's field inspectors of the working product, by name.
LookupRequest unitInspectorLookup(const QString& unitCode);
// The unit's editions of the working product, by name.
LookupRequest unitEditionLookup(const QString& unitCode);
// The agent groups of the working product with agents in the unit, by name ("Groups").
LookupRequest agentGroupLookup(const QString& unitCode);
// The promoters of the unit's agents shown in the collection targets, each once.
LookupRequest targetPromoterLookup(const QString& unitCode);
// The promoters of the unit's stalls, each once; `byName`: in name order.
LookupRequest stallPromoterLookup(const QString& unitCode, bool byName);
// The products of `productTable` (a product master, qualified by the caller) by code, kept to
// `where` (the program's own condition) when given ("Product Help").
LookupRequest productHelpLookup(const QString& productTable, const QString& where = {});
enum class AreaOrder { Stored, Name, Code };
// The area groups, in the order asked.
LookupRequest areaGroupLookup(AreaOrder order);

}  // namespace circ

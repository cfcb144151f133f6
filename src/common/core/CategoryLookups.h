#pragma once
// The F1 lookups of the promoter and area-group boxes many windows share: each gives the query
// with its bound values and the lookup window's caption and columns ("Field Promoter" with
// "Promoter Code" and "Promoter Name"; "Area Group" with "Code" and "Group Name"). A window
// that words them otherwise changes the caption and columns only.
#include <QString>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Each reads the year's schema and, where it says so, the year's product (`year`, handed in by
// the window); `unitCode` is the unit the window chose.
// The unit's promoters of the product, by name; `namedOnly`: those with a name.
LookupRequest productPromoterLookup(const WorkingYear& year, const QString& unitCode, bool namedOnly = false);
// The unit's field inspectors of the product, by name.
LookupRequest unitInspectorLookup(const WorkingYear& year, const QString& unitCode);
// The unit's editions of the product, by name.
LookupRequest unitEditionLookup(const WorkingYear& year, const QString& unitCode);
// The agent groups of the product with agents in the unit, by name ("Groups").
LookupRequest agentGroupLookup(const WorkingYear& year, const QString& unitCode);
// The promoters of the unit's agents shown in the collection targets, each once.
LookupRequest targetPromoterLookup(const WorkingYear& year, const QString& unitCode);
// The promoters of the unit's stalls, each once; `byName`: in name order.
LookupRequest stallPromoterLookup(const WorkingYear& year, const QString& unitCode, bool byName);
// The products of `productTable` (a product master, qualified by the caller) by code, kept to
// `where` (the program's own condition) when given ("Product Help").
LookupRequest productHelpLookup(const QString& productTable, const QString& where = {});
enum class AreaOrder { Stored, Name, Code };
// The year's area groups, in the order asked.
LookupRequest areaGroupLookup(const WorkingYear& year, AreaOrder order);

}  // namespace circ

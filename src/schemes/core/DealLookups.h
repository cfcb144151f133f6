#pragma once
// The lookups of the home-delivery deal windows; typed text is bound, LIKE text escaped. Each
// reads the year's schema, unit and product handed in.
#include <QString>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Products shown and active, by code ("Product Help").
LookupRequest dealProductLookup();
// Field inspectors of the unit, by name ("Field Inspector").
LookupRequest dealInspectorLookup(const WorkingYear& year);
// Agents of the unit and product in service whose code, name, location or first address line
// contains `typed` ("Agents"): code, name, serial, location, address.
LookupRequest dealAgentLookup(const WorkingYear& year, const QString& typed);
// The schools of an agent: its subscribers whose code, name or address contains `typed`.
LookupRequest dealSchoolLookup(const WorkingYear& year, const QString& agentCode, const QString& typed);
// Groups whose code matches `typed` as a pattern (every group when empty).
LookupRequest dealGroupLookup(const WorkingYear& year, const QString& typed);
// The distributing agents of a line edit: the unit's and product's agents, in service or not,
// whose code begins with `typed`.
LookupRequest dealDistAgentLookup(const WorkingYear& year, const QString& typed);

}  // namespace circ

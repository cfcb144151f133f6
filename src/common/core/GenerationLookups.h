#pragma once
// The F1 lookups of the generation windows: the agents of the year's unit and product, and the
// product's scheme combinations (the year handed in by the window).
#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Agents whose code begins with the typed text (disabled ones too); every enabled agent when
// the box is empty. Columns: code, name, serial number (hidden).
// `anyProduct`: the unit's agents in every product, one row per agent code.
LookupRequest generationAgentLookup(const WorkingYear& year, const QString& typed, bool anyProduct = false);
// Scheme combinations whose scheme code begins with the typed text. Columns: code, combination.
LookupRequest schemeCombinationLookup(const WorkingYear& year, const QString& typed);

}  // namespace circ

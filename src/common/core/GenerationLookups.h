#pragma once
// The F1 lookups of the generation windows: the working product's agents of the unit, and its
// scheme combinations.
#include "common/core/Lookup.h"

namespace circ {

// Agents whose code begins with the typed text (disabled ones too); every enabled agent when
// the box is empty. Columns: code, name, serial number (hidden).
// `anyProduct`: the unit's agents in every product, one row per agent code.
LookupRequest generationAgentLookup(const QString& typed, bool anyProduct = false);
// Scheme combinations whose scheme code begins with the typed text. Columns: code, combination.
LookupRequest schemeCombinationLookup(const QString& typed);

}  // namespace circ

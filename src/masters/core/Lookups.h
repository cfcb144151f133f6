#pragma once
// The pick lists the location, route, dropping point and area masters open on F1.
#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Districts of the connection's default schema, by name.
LookupRequest districtLookup();
// Thaluks (of every unit) of one district, by name.
LookupRequest thalukLookup(const QString& districtCode);
// Routes of the year's unit and product.
LookupRequest routeLookup(const WorkingYear& year);
// Sub-editions of the year's unit and product.
LookupRequest editionLookup(const WorkingYear& year);
// The area groups (city, rural ...) of the year, by code.
LookupRequest areaGroupLookup(const WorkingYear& year);

}  // namespace circ

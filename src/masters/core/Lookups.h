#pragma once
// The pick lists the location, route, dropping point and area masters open on F1.
#include "common/core/Lookup.h"

namespace circ {

// Districts of the connection's default schema, by name.
LookupRequest districtLookup();
// Thaluks (of every unit) of one district, by name.
LookupRequest thalukLookup(const QString& districtCode);
// Routes of the working unit and product.
LookupRequest routeLookup();
// Sub-editions of the working unit and product.
LookupRequest editionLookup();
// The area groups (city, rural ...), by code.
LookupRequest areaGroupLookup();

}  // namespace circ

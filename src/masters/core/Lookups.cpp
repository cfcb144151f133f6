/*
 * Builds the requests behind the pick lists: each function returns SQL text, the values to bind
 * and the column captions, and runs nothing itself. The route, edition and area group tables are
 * named through the year's finDb, while the district and thaluk tables are named bare. Values
 * travel as bound parameters, so their order has to follow the question marks in the SQL.
 */
#include "masters/core/Lookups.h"

#include "common/core/Db.h"

namespace circ {

namespace {
// The captions are built from `what`: "Vehicle" gives "Vehicle Code" and "Vehicle Name". The SQL
// therefore has to select the code first and the name second.
LookupRequest codeAndName(const QString& sql, const QVariantList& params, const QString& title, const QString& what) {
  return {sql, params, 2, title, 4000, {{0, what + " Code"}, {4000, what + " Name"}}};
}
}  // namespace

LookupRequest districtLookup() {
  return codeAndName("SELECT District_code, District_name FROM districtmaster ORDER BY District_name", {},
                     "District", "District");
}

LookupRequest thalukLookup(const QString& districtCode) {
  return codeAndName(
      "SELECT Thaluk_code, Thaluk_name FROM thalukmaster WHERE Thaluk_District_code = ? ORDER BY Thaluk_name",
      {districtCode}, "Thaluk", "Thaluk");
}

LookupRequest routeLookup(const WorkingYear& year) {
  return codeAndName("SELECT vehicle_code, vehicle_name FROM " + qualified(year.finDb, "circ_vehiclemaster") +
                         " WHERE unit_code = ? AND vehicle_product_code = ?",
                     {year.unit, year.product}, "Vehicle", "Vehicle");
}

LookupRequest editionLookup(const WorkingYear& year) {
  return codeAndName("SELECT edition_code, edition_name FROM " + qualified(year.finDb, "circ_edition") +
                         " WHERE edition_master_edition = ? AND edition_product_code = ?",
                     {year.unit, year.product}, "Edition", "Edition");
}

LookupRequest areaGroupLookup(const WorkingYear& year) {
  return {"SELECT master_code, master_area FROM " + qualified(year.finDb, "circ_area_master") + " ORDER BY master_code",
          {},
          2,
          "Help",
          4000,
          {{0, "Master Area"}, {4000, "Area"}}};
}

}  // namespace circ

/*
 * Builds the lookup queries of the agent master and checks typed codes against those same queries.
 * A lookup function only puts together SQL, bound values and window layout; nothing is read until
 * the window or a check runs it. The checks wrap a lookup's SQL in an outer SELECT, so a change to
 * a lookup's conditions changes what a save accepts as well. Line checks run in a fixed order,
 * because the later lookups depend on the product and the route.
 */
#include "masters/core/AgentLookups.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentRules.h"

namespace circ {

namespace {

// The code column has width 0, so the window shows just the name over its full 4000, while the
// code remains column 1 of the chosen row. The values must stand in the order of the ? marks in
// the SQL.
LookupQuery twoColumns(QString sql, QVariantList params, QString caption, QString codeHeader, QString nameHeader) {
  return {std::move(sql), std::move(params), std::move(caption), 4000, {{0, codeHeader}, {4000, nameHeader}}};
}
}  // namespace

LookupQuery regionLookup(const WorkingYear& y) {
  return twoColumns(
      "SELECT region_code, region_name FROM " + qualified(y.finDb, "circ_region") + " WHERE unit_code = ? ORDER BY region_name",
      {y.unit}, "Region", "Region Code", "Region Name");
}

// Reads masterDb instead of the year's schema and has no unit condition. The one pattern is bound
// twice, for name and location. The three column widths, 1200, 5000 and 3000, add up to the
// window's 9200.
LookupQuery bankLookup(const QString& boxText, const WorkingYear& y) {
  QString sql = "SELECT bank_code, bank_name, bank_location FROM " + qualified(y.masterDb, "bankmaster");
  QVariantList params;
  if (!boxText.isEmpty()) {
    sql += " WHERE bank_name LIKE ? OR bank_location LIKE ?";
    const QString pattern = "%" + likeLiteral(boxText) + "%";
    params << pattern << pattern;
  }
  sql += " ORDER BY bank_name, bank_location";
  return {sql, params, "Bank", 9200, {{1200, "Bank Code"}, {5000, "Bank Name"}, {3000, "Location"}}};
}

LookupQuery productLookup(const WorkingYear& y) {
  return twoColumns("SELECT product_code, product_name FROM " + qualified(y.finDb, "productmaster") + " ORDER BY product_code",
                    {}, "Product Help", "Product Code", "Product Name");
}

// The product is mapped by promoterProduct before it is bound: a line for "QDLY" is offered the
// promoters of "ZAV".
std::optional<LookupQuery> promoterLookup(const QString& lineProduct, const WorkingYear& y) {
  if (lineProduct.isEmpty()) return std::nullopt;
  return twoColumns("SELECT promoter_code, promoter_name FROM " + qualified(y.finDb, "fieldpromoter") +
                        " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name",
                    {y.unit, promoterProduct(lineProduct)}, "Field Promoter", "Promoter Code", "Promoter Name");
}

// Editions are headed "Route" on the screen, while the vehicles of routeLookup are headed
// "Vehicle"; in the code, route means the vehicle. The unit is matched with
// edition_master_edition.
LookupQuery editionLookup(const QString& lineProduct, const WorkingYear& y) {
  return twoColumns("SELECT edition_code, edition_name FROM " + qualified(y.finDb, "circ_edition") +
                        " WHERE edition_product_code = ? AND edition_master_edition = ? ORDER BY edition_code",
                    {editionProduct(y.product, lineProduct), y.unit}, "Route", "Route Code", "Route");
}

// The working product chooses the branch, not the line's. For the evening paper the vehicles are
// those of the line's product; otherwise lineProduct is not used and the vehicles of all other
// products are offered. A row with a NULL product matches neither condition.
LookupQuery routeLookup(const QString& lineProduct, const WorkingYear& y) {
  const QString base =
      "SELECT vehicle_code, vehicle_name FROM " + qualified(y.finDb, "circ_vehiclemaster") + " WHERE unit_code = ?";
  if (y.product == kEveningPaper)
    return twoColumns(base + " AND vehicle_product_code = ? ORDER BY vehicle_name", {y.unit, lineProduct},
                      "Vehicle", "Code", "Name");
  return twoColumns(base + " AND vehicle_product_code <> ? ORDER BY vehicle_name", {y.unit, kEveningPaper},
                    "Vehicle", "Code", "Name");
}

// The cycle is handed in, so the caller reads it once with workingBillCycle and passes the same
// value here and in LineCodes.
LookupQuery areaLookup(int billCycle, const WorkingYear& y) {
  return twoColumns("SELECT area_code, area_name FROM " + qualified(y.finDb, "circ_area") +
                        " WHERE area_master_unit = ? AND area_product_code IN"
                        " (SELECT product_code FROM productmaster WHERE product_bill_cycle = ? AND product_active = 0)"
                        " ORDER BY area_name",
                    {y.unit, billCycle}, "Area", "Area Code", "Area");
}

// Listed by drop_priority, not by name as most lookups here are.
LookupQuery droppingPointLookup(const QString& routeCode, const WorkingYear& y) {
  // A line without a route names the dropping points of no route: bound as an empty code, never as
  // no value (which matches none).
  QString route = routeCode.trimmed();
  if (route.isNull()) route = QStringLiteral("");
  return twoColumns("SELECT drop_code, drop_name FROM " + qualified(y.finDb, "circ_droppingpoint") +
                        " WHERE drop_vehicle = ? AND unit_code = ? ORDER BY drop_priority",
                    {route, y.unit}, "Dropping Point", "Code", "Dropping Point");
}

namespace {
// Whether the lookup's rows hold `code` in their first column, named `codeColumn`. Inside a save
// the rows are read as stored now and held (shared) until it ends, so another workstation's move of
// a dropping point or an area waits for the save instead of slipping in between its check and its
// commit; the lock goes on the lookup's own rows, as the server locks nothing through a derived table.
bool offers(Db& db, const LookupQuery& lookup, const QString& codeColumn, const QString& code) {
  // The lookup's own marks stand inside the derived table and the code's mark after it, so the
  // code is appended last: for regions the values are unit, then code.
  QVariantList params = lookup.params;
  params << code;
  // Goes inside the parentheses, after the lookup's ORDER BY, so a lookup's SQL must end where a
  // locking clause may still follow. Outside a transaction there is nothing to hold the rows for,
  // and the check is a plain read.
  const QString held = db.inTransaction() ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
  return db
      .scalar("SELECT 1 FROM (" + lookup.sql + held + ") AS offered WHERE offered." + codeColumn + " = ? LIMIT 1",
              params)
      .isValid();
}
QString notHeld(const QString& box) { return "Please Check the " + box + " Code .   "; }
}  // namespace

// Returns the first refusal with the box to go to; an empty result means that the codes passed.
// The product comes first because promoters, editions and routes are looked up by it.
FieldCheck checkLineCodes(const LineCodes& c, const WorkingYear& y) {
  Db& db = Db::shared();
  if (!offers(db, productLookup(y), "product_code", c.productCode)) return {notHeld("Product"), "TxProductCode"};
  const std::optional<LookupQuery> promoters = promoterLookup(c.productCode, y);
  // No lookup at all counts as a refusal, and testing for it first keeps *promoters from being
  // read when it holds nothing.
  if (!promoters || !offers(db, *promoters, "promoter_code", c.promoterCode))
    return {notHeld("Promoter"), "TxPromoterCode"};
  if (!offers(db, editionLookup(c.productCode, y), "edition_code", c.editionCode))
    return {notHeld("Edition"), "TxEditionCode"};
  // An empty route skips this check only. The dropping point is still checked below, against the
  // points that have no route.
  if (!c.routeCode.isEmpty() && !offers(db, routeLookup(c.productCode, y), "vehicle_code", c.routeCode))
    return {notHeld("Route"), "TxVehicleCode"};
  if (!offers(db, areaLookup(c.workingBillCycle, y), "area_code", c.areaCode)) return {notHeld("Area"), "TxAreaCode"};
  if (!offers(db, droppingPointLookup(c.routeCode, y), "drop_code", c.dropCode))
    return {notHeld("Dropping Point"), "TxDroppingPoint"};
  return {};
}

FieldCheck checkRegionCode(const QString& regionCode, const WorkingYear& year) {
  // An empty code passes before any query is run.
  if (regionCode.isEmpty() || offers(Db::shared(), regionLookup(year), "region_code", regionCode)) return {};
  return {notHeld("Region"), "TxRegionCode"};
}

// When the product has no row the result is 0, and areaLookup then looks for products with cycle
// 0.
int workingBillCycle(const WorkingYear& year) {
  return Db::shared()
      .scalar("SELECT product_bill_cycle FROM productmaster WHERE product_code = ?", {year.product})
      .toInt();
}

}  // namespace circ

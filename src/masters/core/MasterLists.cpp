/*
 * Builds the SELECT statements that fill the master grids, as SQL text paired with the values for
 * its placeholders; nothing is run here. Filters by unit and product come from the WorkingYear and
 * are bound, while table names are put into the text through qualified. Where a row needs the name
 * behind a code, the statement joins the table that holds it and usually returns the code as well.
 * The parameter lists are positional, so a changed condition means a changed list.
 */
#include "masters/core/MasterLists.h"

#include "common/core/Db.h"

namespace circ {

SqlPart codeNameRows(const QString& table, const QString& codeColumn, const QString& nameColumn,
                     const ColumnValues& scope) {
  // Text and parameters grow in the same loop, so the nth question mark belongs to the nth value.
  // `WHERE 1 = 1` lets each condition start with AND, also when `scope` is empty. A scope of
  // unit_code with 5 adds one `unit_code = ?` condition and binds 5. The table name goes in as
  // given, while column names pass through ident.
  SqlPart r;
  QString where;
  for (const auto& [column, value] : scope) {
    where += " AND " + ident(column) + " = ?";
    r.params << value;
  }
  r.sql = "SELECT " + ident(codeColumn) + ", " + ident(nameColumn) + " FROM " + table + " WHERE 1 = 1" + where +
          " ORDER BY " + ident(codeColumn);
  return r;
}

SqlPart accountHeadRows(const WorkingYear& year) {
  return {"SELECT ac_code, ac_name, ac_dept_code, ac_dr_cr FROM " + qualified(year.finDb, "accountheads") +
              " ORDER BY ac_name",
          {}};
}

SqlPart amendReasonRows(const WorkingYear& year) {
  return {"SELECT reason_id, reason_name FROM " + qualified(year.finDb, "circ_amd_reason") +
              " WHERE unit_code = ? ORDER BY reason_id",
          {year.unit}};
}

// The inner join drops an area whose group code has no row in circ_area_master. The product is
// bound before the unit, as the WHERE clause asks for them.
SqlPart areaRows(const WorkingYear& year) {
  return {"SELECT a.area_code, a.area_name, a.area_master_unit, m.master_area, a.area_master_area FROM " +
              qualified(year.finDb, "circ_area") + " a JOIN " + qualified(year.finDb, "circ_area_master") +
              " m ON m.master_code = a.area_master_area WHERE a.area_product_code = ? AND a.area_master_unit = ? "
              "ORDER BY a.area_master_area, a.area_code",
          {year.product, year.unit}};
}

// The class names are bound as values of the CASE. QStringList::value gives an empty string past
// the end, so a list shorter than three is harmless, and a copy_type outside 0 to 2 shows an empty
// class. The raw copy_type is returned too, as the fourth field.
SqlPart copyTypeRows(const QStringList& classes) {
  return {"SELECT copy_code, copy_name, CASE copy_type WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ? ELSE '' END AS "
          "copy_class, copy_type FROM copytypemaster ORDER BY copy_priority, copy_code",
          {classes.value(0), classes.value(1), classes.value(2)}};
}

// The inner TRIM takes off trailing zeros and the outer one the point left behind: 2.50 becomes
// 2.5, and 3.00 becomes "3." and then 3. The sort names d.drop_priority, the stored column, not
// the trimmed text of the same name, in which 10 would come before 2. The edition's conditions
// stand in the ON clause, so a point without a matching edition stays listed with a null
// edition_name; a point without a matching vehicle is dropped.
SqlPart droppingPointRows(const WorkingYear& year) {
  return {
      "SELECT d.drop_code, d.drop_name, TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM d.drop_priority)) AS "
      "drop_priority, v.vehicle_name, v.vehicle_code, d.drop_mal_drop_point, "
      "d.drop_route, e.edition_name FROM " +
          qualified(year.finDb, "circ_droppingpoint") + " d JOIN " + qualified(year.finDb, "circ_vehiclemaster") +
          " v ON v.vehicle_code = d.drop_vehicle AND v.vehicle_product_code = ? LEFT JOIN " +
          qualified(year.finDb, "circ_edition") +
          " e ON e.edition_code = d.drop_route AND e.edition_master_edition = ? AND e.edition_product_code = ? "
          "WHERE d.drop_product_code = ? AND d.unit_code = ? ORDER BY d.drop_priority",
      {year.product, year.unit, year.product, year.product, year.unit}};
}

SqlPart panchayathRows(const WorkingYear& year) {
  return {
      "SELECT p.Panchayath_code, p.Panchayath_name, d.District_name, t.Thaluk_name, p.Panchayath_thaluk_code, "
      "t.Thaluk_District_code FROM panchayathmaster p JOIN " +
          qualified(year.finDb, "thalukmaster") + " t ON t.Thaluk_code = p.Panchayath_thaluk_code JOIN " +
          qualified(year.finDb, "districtmaster") +
          " d ON d.District_code = t.Thaluk_District_code WHERE p.unit_code = ? ORDER BY p.Panchayath_name",
      {year.unit}};
}

SqlPart productRows() {
  return {"SELECT product_code, product_name, product_bill_cycle FROM productmaster ORDER BY product_code", {}};
}

// edition_master_edition holds a unit code, which is why it is joined to unitmaster and compared
// with the year's unit.
SqlPart subEditionRows(const WorkingYear& year) {
  return {"SELECT e.edition_code, e.edition_name, u.unit_name, e.edition_master_edition FROM " +
              qualified(year.finDb, "circ_edition") + " e JOIN " + qualified(year.masterDb, "unitmaster") +
              " u ON u.unit_code = e.edition_master_edition WHERE e.edition_product_code = ? AND "
              "e.edition_master_edition = ? ORDER BY e.edition_code, e.edition_master_edition",
          {year.product, year.unit}};
}

SqlPart thalukRows(const WorkingYear& year) {
  return {"SELECT t.Thaluk_code, t.Thaluk_name, d.District_name, t.Thaluk_District_code FROM thalukmaster t JOIN " +
              qualified(year.finDb, "districtmaster") +
              " d ON d.District_code = t.Thaluk_District_code WHERE t.unit_code = ? ORDER BY d.District_name",
          {year.unit}};
}

SqlPart vehicleRows(const WorkingYear& year) {
  return {"SELECT vehicle_code, vehicle_name, vehicle_no, vehicle_start_time, vehicle_type, vehicle_mal_name FROM " +
              qualified(year.finDb, "circ_vehiclemaster") +
              " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_code",
          {year.unit, year.product}};
}

// A type_active_flag of 0 marks the types that are offered.
LookupRequest surveyTypeLookup(const WorkingYear& year) {
  return {"SELECT type_code, type_name FROM " + qualified(year.finDb, "surveytype") +
              " WHERE type_active_flag = 0 ORDER BY type_code",
          {},
          2,
          "Type",
          5500,
          {{1500, "Name"}, {4000, "name"}}};
}

}  // namespace circ

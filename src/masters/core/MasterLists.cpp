#include "masters/core/MasterLists.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

SqlPart codeNameRows(const QString& table, const QString& codeColumn, const QString& nameColumn,
                     const ColumnValues& scope) {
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

SqlPart accountHeadRows() {
  return {"SELECT ac_code, ac_name, ac_dept_code, ac_dr_cr FROM " + qualified(ctx().FinDb, "accountheads") +
              " ORDER BY ac_name",
          {}};
}

SqlPart amendReasonRows() {
  return {"SELECT reason_id, reason_name FROM " + qualified(ctx().FinDb, "circ_amd_reason") +
              " WHERE unit_code = ? ORDER BY reason_id",
          {ctx().UnitCode}};
}

SqlPart areaRows() {
  return {"SELECT a.area_code, a.area_name, a.area_master_unit, m.master_area, a.area_master_area FROM " +
              qualified(ctx().FinDb, "circ_area") + " a JOIN " + qualified(ctx().FinDb, "circ_area_master") +
              " m ON m.master_code = a.area_master_area WHERE a.area_product_code = ? AND a.area_master_unit = ? "
              "ORDER BY a.area_master_area, a.area_code",
          {ctx().ProductCode, ctx().UnitCode}};
}

SqlPart copyTypeRows(const QStringList& classes) {
  return {"SELECT copy_code, copy_name, CASE copy_type WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ? ELSE '' END AS "
          "copy_class, copy_type FROM copytypemaster ORDER BY copy_priority, copy_code",
          {classes.value(0), classes.value(1), classes.value(2)}};
}

SqlPart droppingPointRows() {
  const WorkingContext& c = ctx();
  return {"SELECT d.drop_code, d.drop_name, TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM d.drop_priority)) AS "
          "drop_priority, v.vehicle_name, v.vehicle_code, d.drop_mal_drop_point, "
          "d.drop_route, e.edition_name FROM " + qualified(c.FinDb, "circ_droppingpoint") + " d JOIN " +
              qualified(c.FinDb, "circ_vehiclemaster") +
              " v ON v.vehicle_code = d.drop_vehicle AND v.vehicle_product_code = ? LEFT JOIN " +
              qualified(c.FinDb, "circ_edition") +
              " e ON e.edition_code = d.drop_route AND e.edition_master_edition = ? AND e.edition_product_code = ? "
              "WHERE d.drop_product_code = ? AND d.unit_code = ? ORDER BY d.drop_priority",
          {c.ProductCode, c.UnitCode, c.ProductCode, c.ProductCode, c.UnitCode}};
}

SqlPart panchayathRows() {
  const QString year = ctx().FinDb;
  return {"SELECT p.Panchayath_code, p.Panchayath_name, d.District_name, t.Thaluk_name, p.Panchayath_thaluk_code, "
          "t.Thaluk_District_code FROM panchayathmaster p JOIN " + qualified(year, "thalukmaster") +
              " t ON t.Thaluk_code = p.Panchayath_thaluk_code JOIN " + qualified(year, "districtmaster") +
              " d ON d.District_code = t.Thaluk_District_code WHERE p.unit_code = ? ORDER BY p.Panchayath_name",
          {ctx().UnitCode}};
}

SqlPart productRows() {
  return {"SELECT product_code, product_name, product_bill_cycle FROM productmaster ORDER BY product_code", {}};
}

SqlPart subEditionRows() {
  return {"SELECT e.edition_code, e.edition_name, u.unit_name, e.edition_master_edition FROM " +
              qualified(ctx().FinDb, "circ_edition") + " e JOIN " + qualified(ctx().MasterDb, "unitmaster") +
              " u ON u.unit_code = e.edition_master_edition WHERE e.edition_product_code = ? AND "
              "e.edition_master_edition = ? ORDER BY e.edition_code, e.edition_master_edition",
          {ctx().ProductCode, ctx().UnitCode}};
}

SqlPart thalukRows() {
  return {"SELECT t.Thaluk_code, t.Thaluk_name, d.District_name, t.Thaluk_District_code FROM thalukmaster t JOIN " +
              qualified(ctx().FinDb, "districtmaster") +
              " d ON d.District_code = t.Thaluk_District_code WHERE t.unit_code = ? ORDER BY d.District_name",
          {ctx().UnitCode}};
}

SqlPart vehicleRows() {
  return {"SELECT vehicle_code, vehicle_name, vehicle_no, vehicle_start_time, vehicle_type, vehicle_mal_name FROM " +
              qualified(ctx().FinDb, "circ_vehiclemaster") +
              " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_code",
          {ctx().UnitCode, ctx().ProductCode}};
}

LookupRequest surveyTypeLookup() {
  return {"SELECT type_code, type_name FROM " + qualified(ctx().FinDb, "surveytype") +
              " WHERE type_active_flag = 0 ORDER BY type_code",
          {}, 2, "Type", 5500, {{1500, "Name"}, {4000, "name"}}};
}

}  // namespace circ

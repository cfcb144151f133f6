#include "masters/ui/frmVehicleMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmVehicleMaster::frmVehicleMaster() {
  setCaption("Route Master", "Route Master");
  TxCode = addCodeBox("Code");
  TxCode->setAlignment(Qt::AlignCenter);
  TxCode->setStyleSheet("QLineEdit { font-weight: bold; color: darkred; }");
  TxName = addNameBox("Route Name ");
  TxMalVehicle = addBox("TxMalVehicle", "");
  TxVehicleNumber = addBox("TxVehicleNumber", "Vehicle Number");
  TxVehicleStartTime = addBox("TxVehicleStartTime", "Vehicle Start Time");
  TxVehicleType = addBox("TxVehicleType", "Vehicle Type", TxVehicleStartTime);
  setGrid("GrVehicle", {{},
                        {"Code", 1500, "vehicle_code"},
                        {"Route Name", 3600, "vehicle_name"},
                        {"Vehicle No", 3000, "vehicle_no"},
                        {"Route Time", 3000, "vehicle_start_time"},
                        {"Route Type", 3000, "vehicle_type"},
                        {"", 0, "vehicle_mal_name"}});
  GrVehicle = grid();
  setCodeSeries([] { return "VEH_" + ctx().UnitCode; });
  guardYear(OnAll);
  requireRules([this] { return checkRoute(TxName->text()); });
  bind(1, TxCode);
  bind(2, TxName, true);
  bind(3, TxVehicleNumber, true);
  bind(4, TxVehicleStartTime, true);
  bind(5, TxVehicleType, true);
  bind(6, TxMalVehicle, true);
  setEnterChain({TxCode, TxName, TxMalVehicle, TxVehicleNumber, TxVehicleStartTime, TxVehicleType});
  selectOnFocus({TxName});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

QString frmVehicleMaster::table() const { return qualified(ctx().FinDb, "circ_vehiclemaster"); }

MasterForm::Query frmVehicleMaster::gridQuery() const { return vehicleRows(WorkingYear::current()); }

ColumnValues frmVehicleMaster::routeColumns() const {
  return {{"vehicle_name", trimmedName()},
          {"vehicle_mal_name", TxMalVehicle->text().trimmed()},
          {"vehicle_no", TxVehicleNumber->text().trimmed()},
          {"vehicle_start_time", TxVehicleStartTime->text().trimmed()},
          {"vehicle_type", TxVehicleType->text().trimmed()},
          {"vehicle_product_code", ctx().ProductCode}};
}

ColumnValues frmVehicleMaster::insertValues(const QString& code) const {
  return ColumnValues{{"unit_code", ctx().UnitCode}, {"vehicle_code", code}} + routeColumns();
}

ColumnValues frmVehicleMaster::updateValues() const { return routeColumns(); }

ColumnValues frmVehicleMaster::updateKey() const {
  return {{"vehicle_code", TxCode->text()}, {"unit_code", ctx().UnitCode}};
}

// A new route may repeat any name; the series gives it a code of its own.
MasterForm::DuplicateTest frmVehicleMaster::insertDuplicate() const { return {}; }

// A changed route may not take the name of a route of the product with another code, in any
// unit; other units' routes that share its code do not count.
MasterForm::DuplicateTest frmVehicleMaster::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"vehicle_name", trimmedName()}, {"vehicle_product_code", ctx().ProductCode}},
                                    {{"vehicle_code", TxCode->text()}}),
                           "Vehicle Already Exists.   ");
}

// One series per unit serves all its products: a code held by any route of the unit is skipped.
MasterForm::Query frmVehicleMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"vehicle_code", code}});
}

CIRC_REGISTER_WINDOW(frmVehicleMaster);

}  // namespace circ

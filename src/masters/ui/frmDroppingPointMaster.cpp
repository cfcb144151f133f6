#include "masters/ui/frmDroppingPointMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Lookups.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmDroppingPointMaster::frmDroppingPointMaster() {
  setCaption("Dropping Point Master", "Dropping Point Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Dropping Point");
  TxMalayalamDropPoint = addBox("TxMalayalamDropPoint", "");
  TxVehicle = addBox("TxVehicle", "Route");
  TxVehicleName = addBox("TxVehicleName", "", TxVehicle);
  TxRouteCode = addBox("TxRouteCode", "Edition");
  TxRouteName = addBox("TxRouteName", "", TxRouteCode);
  for (QLineEdit* b : {TxVehicle, TxVehicleName, TxRouteName}) lock(b);
  nameFollowsCode(TxVehicle, TxVehicleName);
  nameFollowsCode(TxRouteCode, TxRouteName);
  // A new entry starts with the sub-edition last shown.
  keepOnClear(TxRouteCode);
  keepOnClear(TxRouteName);
  onF1(TxVehicle, [this] { lookupInto(routeLookup(WorkingYear::current()), TxVehicle, TxVehicleName); });
  onF1(TxRouteCode, [this] { lookupInto(editionLookup(WorkingYear::current()), TxRouteCode, TxRouteName); });

  setGrid("GrDropPoint", {{},
                          {"Code", 1200, "drop_code"},
                          {"Dropping Point", 3200, "drop_name"},
                          {"Priority", 1000, "drop_priority"},
                          {"Route", 5550, "vehicle_name"},
                          {"", 0, "vehicle_code"},
                          {"", 0, "drop_mal_drop_point"},
                          {"", 0, "drop_route"},
                          {"", 0, "edition_name"}});
  GrDropPoint = grid();
  setCodeSeries([] { return "ROUTE_" + ctx().UnitCode; });
  guardYear(OnAll);
  requireRules([this] {
    return checkDroppingPoint({TxCode->text(), TxName->text(), TxVehicle->text(), TxRouteName->text()});
  });
  // Load order: each code before its name, since a code's change empties its name.
  bind(1, TxCode);
  bind(2, TxName, true);
  bind(5, TxVehicle, true);
  bind(6, TxMalayalamDropPoint, true);
  bind(4, TxVehicleName);
  bind(7, TxRouteCode, true);
  bind(8, TxRouteName);
  setEnterChain({TxCode, TxName, TxMalayalamDropPoint, TxVehicle, TxRouteCode});
  setEnterChain({TxVehicleName, TxRouteCode});
  selectOnFocus({TxName, TxVehicle});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

QString frmDroppingPointMaster::table() const { return qualified(ctx().FinDb, "circ_droppingpoint"); }

MasterForm::Query frmDroppingPointMaster::gridQuery() const { return droppingPointRows(WorkingYear::current()); }

ColumnValues frmDroppingPointMaster::insertValues(const QString& code) const {
  const WorkingContext& c = ctx();
  return {{"unit_code", c.UnitCode},
          {"drop_code", code},
          {"drop_name", trimmedName()},
          {"drop_vehicle", TxVehicle->text().trimmed()},
          {"drop_route", TxRouteCode->text().trimmed()},
          {"drop_product_code", c.ProductCode},
          {"drop_mal_drop_point", TxMalayalamDropPoint->text()}};
}

ColumnValues frmDroppingPointMaster::updateValues() const {
  return {{"drop_name", trimmedName()},
          {"drop_vehicle", TxVehicle->text().trimmed()},
          {"drop_route", TxRouteCode->text().trimmed()},
          {"drop_mal_drop_point", TxMalayalamDropPoint->text().trimmed()}};
}

ColumnValues frmDroppingPointMaster::updateKey() const {
  return {{"drop_code", TxCode->text().trimmed()}, {"unit_code", ctx().UnitCode}, {"drop_product_code", ctx().ProductCode}};
}

// No code test before the save: the code is taken again from the series inside the save and
// codes already stored are skipped, so a point never repeats a code of its unit.
MasterForm::DuplicateTest frmDroppingPointMaster::insertDuplicate() const { return {}; }

void frmDroppingPointMaster::rememberLoaded() {
  MasterForm::rememberLoaded();
  oldRoute_ = TxVehicle->text().trimmed();
}

// An edit that renames a point, or moves it to another route, may not give it the name of
// another point of that route; a record is never its own duplicate.
MasterForm::DuplicateTest frmDroppingPointMaster::updateDuplicate() const {
  if (trimmedName() == OldName().trimmed() && TxVehicle->text().trimmed() == oldRoute_) return {};
  return DuplicateTest::of(rowsWith(table(),
                                    {{"unit_code", ctx().UnitCode},
                                     {"drop_product_code", ctx().ProductCode},
                                     {"drop_vehicle", TxVehicle->text().trimmed()},
                                     {"drop_name", trimmedName()}},
                                    {{"drop_code", TxCode->text().trimmed()}}),
                           "Dropping Point Already Exists.   ");
}

// The series runs across the products of the unit.
MasterForm::Query frmDroppingPointMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"drop_code", code}});
}

CIRC_REGISTER_WINDOW(frmDroppingPointMaster);

}  // namespace circ

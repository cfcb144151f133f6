#include "masters/ui/frmAreaMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Lookups.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmAreaMaster::frmAreaMaster() {
  setCaption("Area  Master", "Area Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Area");
  TxRouteCode = addBox("TxRouteCode", "Area Group");
  TxRouteName = addBox("TxRouteName", "", TxRouteCode);
  lock(TxRouteName);
  // A group code typed over a picked one loses the picked name, so only a picked group is stored.
  nameFollowsCode(TxRouteCode, TxRouteName);
  deleteClears(TxRouteCode, TxRouteName);
  onF1(TxRouteCode, [this] { lookupInto(areaGroupLookup(WorkingYear::current()), TxRouteCode, TxRouteName); });

  setGrid("GrArea", {{},
                     {"Code", 1200, "area_code"},
                     {"Area Name", 4200, "area_name"},
                     {"Master Unit", 0, "area_master_unit"},
                     {"Group", 2850, "master_area"},
                     {"", 960, "area_master_area"}});
  GrArea = grid();
  setCodeSeries([] { return "AR_" + ctx().ProductCode + "_" + ctx().UnitCode; });
  requireRules([this] { return checkArea({TxName->text(), TxRouteName->text()}); });
  // A changed area is tested for its name first and then for its group, which it is refused
  // without (with the critical icon).
  addGuard(
      [this] {
        const FieldCheck group = checkEditedAreaGroup(TxRouteName->text());
        if (!EditMode() || group.ok()) return true;
        const DuplicateTest d = updateDuplicate();
        if (rowExists(Db::shared(), d.sql, d.params)) {
          info(d.message);
          return false;
        }
        critical(group.message);
        TxRouteCode->setFocus();
        return false;
      },
      OnSave);
  // Load order: the group's code before its name, since a code's change empties the name.
  bind(1, TxCode);
  bind(2, TxName, true);
  bind(5, TxRouteCode, true);
  bind(4, TxRouteName);
  setEnterChain({TxCode, TxName});
  selectOnFocus({TxName});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

QString frmAreaMaster::table() const { return qualified(ctx().FinDb, "circ_area"); }

// Areas whose group is not on the list of groups are left out.
MasterForm::Query frmAreaMaster::gridQuery() const { return areaRows(WorkingYear::current()); }

ColumnValues frmAreaMaster::insertValues(const QString& code) const {
  return {{"area_code", code},
          {"area_name", trimmedName()},
          {"area_master_unit", ctx().UnitCode.trimmed()},
          {"area_product_code", ctx().ProductCode},
          {"area_master_area", TxRouteCode->text().trimmed()}};
}

// The unit and product of an area never change.
ColumnValues frmAreaMaster::updateValues() const {
  return {{"area_name", trimmedName()}, {"area_master_area", TxRouteCode->text().trimmed()}};
}

ColumnValues frmAreaMaster::updateKey() const {
  return {{"area_code", TxCode->text()}, {"area_master_unit", ctx().UnitCode}, {"area_product_code", ctx().ProductCode}};
}

MasterForm::DuplicateTest frmAreaMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"area_name", trimmedName()},
                                              {"area_product_code", ctx().ProductCode},
                                              {"area_master_unit", ctx().UnitCode}}),
                           "The Same Area Already Exists.   ");
}

MasterForm::DuplicateTest frmAreaMaster::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(),
                                    {{"area_name", trimmedName()},
                                     {"area_product_code", ctx().ProductCode},
                                     {"area_master_unit", ctx().UnitCode}},
                                    {{"area_code", TxCode->text()}}),
                           "Area Name Already Exists.   ");
}

// Area codes are unique within the unit and product the series belongs to.
MasterForm::Query frmAreaMaster::codeInUse(const QString& code) const {
  return rowsWith(table(),
                  {{"area_code", code}, {"area_product_code", ctx().ProductCode}, {"area_master_unit", ctx().UnitCode}});
}

CIRC_REGISTER_WINDOW(frmAreaMaster);

}  // namespace circ

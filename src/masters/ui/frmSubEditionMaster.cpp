#include "masters/ui/frmSubEditionMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmSubEditionMaster::frmSubEditionMaster() {
  setCaption("Edition  Master", "Edition Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Edition");
  TxUnitCode = addBox("TxUnitCode", "Route");
  TxUnitName = addBox("TxUnitName", "", TxUnitCode);
  lock(TxUnitCode);
  lock(TxUnitName);
  nameFollowsCode(TxUnitCode, TxUnitName);
  keepOnClear(TxUnitCode);
  keepOnClear(TxUnitName);
  setGrid("GrEdition", {{},
                        {"Code", 1200, "edition_code"},
                        {"Edition Name", 4200, "edition_name"},
                        {"Route Name", 2850, "unit_name"},
                        {"", 0, "edition_master_edition"}});
  GrEdition = grid();
  requireRules([this] { return checkEdition({TxName->text(), TxUnitCode->text(), TxUnitName->text()}); });
  // Other tables store the code alone, and an edit finds its edition by it.
  requireFreeCode(kEditionCodeMissing, "The Same edition Code Already Exists.   ");
  // Load order: the unit's code before its name, since a code's change empties the name.
  bind(1, TxCode);
  bind(2, TxName, true);
  bind(4, TxUnitCode, true);
  bind(3, TxUnitName);
  setEnterChain({TxCode, TxName, TxUnitCode});
  selectOnFocus({TxName, TxUnitCode, TxUnitName});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  openWindow();
}

QString frmSubEditionMaster::table() const { return qualified(ctx().FinDb, "circ_edition"); }

MasterForm::Query frmSubEditionMaster::gridQuery() const { return subEditionRows(WorkingYear::current()); }

ColumnValues frmSubEditionMaster::insertValues(const QString& code) const {
  return {{"edition_code", code.trimmed()},
          {"edition_name", trimmedName()},
          {"edition_master_edition", TxUnitCode->text().trimmed()},
          {"edition_product_code", ctx().ProductCode}};
}

ColumnValues frmSubEditionMaster::updateValues() const {
  return {{"edition_name", trimmedName()},
          {"edition_master_edition", TxUnitCode->text().trimmed()},
          {"edition_product_code", ctx().ProductCode}};
}

ColumnValues frmSubEditionMaster::updateKey() const { return {{"edition_code", TxCode->text()}}; }

MasterForm::DuplicateTest frmSubEditionMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"edition_name", trimmedName()},
                                              {"edition_master_edition", TxUnitCode->text()},
                                              {"edition_product_code", ctx().ProductCode}}),
                           "The Same edition Already Exists.   ");
}

MasterForm::DuplicateTest frmSubEditionMaster::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(),
                                    {{"edition_name", trimmedName()},
                                     {"edition_master_edition", TxUnitCode->text()},
                                     {"edition_product_code", ctx().ProductCode}},
                                    {{"edition_code", TxCode->text()}}),
                           "Edition Name Already Exists.   ");
}

// Edition codes are unique in the whole table, whatever the unit and product.
MasterForm::Query frmSubEditionMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"edition_code", code}});
}

CIRC_REGISTER_WINDOW(frmSubEditionMaster);

}  // namespace circ

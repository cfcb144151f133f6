#include "masters/ui/frmPanchayath.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Lookups.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmPanchayath::frmPanchayath() {
  setCaption("Panchayath Master", "Panchayath");
  addLocationBoxes("Panchayath");
  TxThalukCode = addBox("TxThalukCode", "Thaluk");
  TxThalukName = addBox("TxThalukName", "", TxThalukCode);
  lock(TxThalukCode);
  lock(TxThalukName);
  onF1(TxThalukCode,
       [this] { lookupInto(thalukLookup(TxDistrictCode->text().trimmed()), TxThalukCode, TxThalukName); });
  requireRules([this] { return checkPanchayathThaluk(TxThalukCode->text(), TxThalukName->text()); });
  setGrid("GrPanchayath", {{},
                           {"Code", 1050, "Panchayath_code"},
                           {"Panchayath", 3000, "Panchayath_name"},
                           {"District", 2000, "District_name"},
                           {"Thaluk", 1585, "Thaluk_name"},
                           {"ThalukCode", 0, "Panchayath_thaluk_code"},
                           {"DistrictCode", 0, "Thaluk_District_code"}});
  GrPanchayath = grid();
  bind(1, TxCode);
  bind(2, TxName, true);
  bind(6, TxDistrictCode);
  bind(3, TxDistrictName);
  bind(5, TxThalukCode, true);
  bind(4, TxThalukName);
  setEnterChain({TxCode, TxName, TxDistrictCode, TxThalukCode});
  selectOnFocus({TxName, TxDistrictCode, TxDistrictName, TxThalukCode, TxThalukName});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

QString frmPanchayath::table() const { return qualified(ctx().FinDb, "panchayathmaster"); }

MasterForm::Query frmPanchayath::gridQuery() const { return panchayathRows(WorkingYear::current()); }

ColumnValues frmPanchayath::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode},
          {"Panchayath_code", code},
          {"Panchayath_name", trimmedName()},
          {"Panchayath_thaluk_code", TxThalukCode->text().trimmed()}};
}

ColumnValues frmPanchayath::updateValues() const {
  return {{"Panchayath_name", trimmedName()}, {"Panchayath_thaluk_code", TxThalukCode->text().trimmed()}};
}

ColumnValues frmPanchayath::updateKey() const { return updateKeyFor("Panchayath_code"); }

MasterForm::DuplicateTest frmPanchayath::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"Panchayath_code", TxCode->text()}, {"unit_code", ctx().UnitCode}}),
                           "The Same Panchayath code Already Exists.   ");
}

MasterForm::DuplicateTest frmPanchayath::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(),
                                    {{"unit_code", ctx().UnitCode},
                                     {"Panchayath_name", trimmedName()},
                                     {"Panchayath_thaluk_code", TxThalukCode->text().trimmed()}},
                                    {{"Panchayath_code", TxCode->text()}}),
                           "Panchayath Name Already Exists.   ");
}

CIRC_REGISTER_WINDOW(frmPanchayath);

}  // namespace circ

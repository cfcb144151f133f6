/*
 * Maintains thaluks, each tied to a district, by describing boxes, grid, columns and duplicate
 * tests to the base form. The constructor makes the boxes and the grid before binding them to each
 * other, and opens the window last. rememberLoaded keeps the district a record came with, which
 * updateDuplicate needs to tell a move from a plain rename.
 */
#include "masters/ui/frmThaluk.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmThaluk::frmThaluk() {
  setCaption("Thaluk Master", "Thaluk");
  addLocationBoxes("Thaluk");
  setGrid("GrThaluk", {{},
                       {"Code", 1050, "Thaluk_code"},
                       {"Thaluk", 3000, "Thaluk_name"},
                       {"District", 1980, "District_name"},
                       {"", 0, "Thaluk_District_code"}});
  GrThaluk = grid();
  guardYear(OnAll);
  bind(1, TxCode);
  bind(2, TxName, true);
  // Column 4 has width 0: it carries the district code to this box without showing it, while
  // column 3 shows the district's name.
  bind(4, TxDistrictCode, true);
  bind(3, TxDistrictName);
  setEnterChain({TxCode, TxName, TxDistrictCode});
  selectOnFocus({TxName, TxDistrictCode, TxDistrictName});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

QString frmThaluk::table() const { return qualified(ctx().FinDb, "thalukmaster"); }

MasterForm::Query frmThaluk::gridQuery() const { return thalukRows(WorkingYear::current()); }

ColumnValues frmThaluk::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode},
          {"Thaluk_code", code},
          {"Thaluk_name", trimmedName()},
          {"Thaluk_District_code", TxDistrictCode->text().trimmed()}};
}

// Unit and code are left out, so a change never renumbers a thaluk or moves it to another unit.
ColumnValues frmThaluk::updateValues() const {
  return {{"Thaluk_name", trimmedName()}, {"Thaluk_District_code", TxDistrictCode->text().trimmed()}};
}

ColumnValues frmThaluk::updateKey() const { return updateKeyFor("Thaluk_code"); }

// Any unit's thaluk of that name in that district.
MasterForm::DuplicateTest frmThaluk::insertDuplicate() const {
  return DuplicateTest::of(
      rowsWith(table(), {{"Thaluk_name", trimmedName()}, {"Thaluk_District_code", TxDistrictCode->text().trimmed()}}),
      "The Same Thaluk Already Exists.   ");
}

// Only a move into another district that has a thaluk of the name in the unit is refused.
MasterForm::DuplicateTest frmThaluk::updateDuplicate() const {
  const QString district = TxDistrictCode->text().trimmed();
  if (district == OldDistrictCode) return {};
  return DuplicateTest::of(rowsWith(table(), {{"unit_code", ctx().UnitCode},
                                              {"Thaluk_name", trimmedName()},
                                              {"Thaluk_District_code", district}}),
                           "The Same Thaluk Already Exists.   ");
}

// Refreshed with each load the base reports. If it kept the district of an earlier record,
// updateDuplicate would mistake an unmoved thaluk for a moved one, or miss a move.
void frmThaluk::rememberLoaded() {
  MasterForm::rememberLoaded();
  OldDistrictCode = TxDistrictCode->text();
}

CIRC_REGISTER_WINDOW(frmThaluk);

}  // namespace circ

/*
 * Fills in the hooks that EntryForm asks for when one officer is shown, created or edited: the
 * table, the columns to write, the key of the row and the duplicate tests. The constructor builds
 * the boxes, then sets the guards and rules, and calls openWindow() last, when all of these are in
 * place. The code label is shared state: loadRecord() writes it and updateKey() reads it back to
 * find the row an edit changes.
 */
#include "masters/ui/TerritoryOfficerMaster.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/FieldStaff.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmFieldInspectorMaster::frmFieldInspectorMaster() {
  setObjectName("frmFieldInspectorMaster");
  setCaption("Territory Officer Master", "Territory Officer Master");
  LbInspectorCode = addCodeLabel("Code", "LbInspectorCode");
  TxInspectorName = addNameBox("Name", "TxInspectorName");
  Txaddress1 = addBox("Txaddress1", "Address 1");
  TxAddress2 = addBox("TxAddress2", "Address 2");
  TxAddress3 = addBox("TxAddress3", "Address 3");
  TxPhone = addBox("TxPhone", "Phone");
  // The name is put together when the series is asked for, so it follows the unit then in the
  // context: unit "07" gives "INSP_07".
  setCodeSeries([] { return "INSP_" + ctx().UnitCode; });
  setSeriesNeededAtNew(true);

  guardYear(OnAll);
  // Bound to Edit, while the year guard above covers all actions.
  guardUsers("officer_editors", {"1", "9"}, QString(), OnEdit);
  // Only an officer shown from storage is edited: the code New previewed and Cancel left may
  // be another workstation's officer by now.
  guardShownRecord(OnEdit);
  // An edit saves whatever the boxes hold; only a new officer needs a name and an address.
  requireRules([this] { return checkTerritoryOfficer(TxInspectorName->text(), Txaddress1->text()); });
  setEnterChain({TxInspectorName, Txaddress1, TxAddress2, TxAddress3, TxPhone});
  selectOnFocus({TxInspectorName, Txaddress1, TxAddress2, TxAddress3, TxPhone});
  setEscCloses(true);
  setCancelClears(false);
  openWindow();
}

QString frmFieldInspectorMaster::table() const { return qualified(ctx().FinDb, "fieldinspector"); }

// Unit, code and product are written here and are absent from updateValues(), so an edit cannot
// move an officer to another unit or product.
ColumnValues frmFieldInspectorMaster::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode.trimmed()},
          {"ins_code", code},
          {"ins_name", TxInspectorName->text().trimmed()},
          {"ins_add1", Txaddress1->text().trimmed()},
          {"ins_add2", TxAddress2->text().trimmed()},
          {"ins_add3", TxAddress3->text().trimmed()},
          {"ins_phone", TxPhone->text().trimmed()},
          {"ins_product_code", ctx().ProductCode}};
}

ColumnValues frmFieldInspectorMaster::updateValues() const {
  return {{"ins_name", TxInspectorName->text()},
          {"ins_add1", Txaddress1->text()},
          {"ins_add2", TxAddress2->text()},
          {"ins_add3", TxAddress3->text()},
          {"ins_phone", TxPhone->text()}};
}

// The code alone is not enough: each unit numbers from its own series, so two units can hold the
// same code.
ColumnValues frmFieldInspectorMaster::updateKey() const {
  return {{"unit_code", ctx().UnitCode}, {"ins_code", LbInspectorCode->text().trimmed()}};
}

// The filter has no unit, so an officer of the same name in another unit also stops the insert.
// The name is trimmed as insertValues() trims it, so blanks around it do not hide a match.
EntryForm::DuplicateTest frmFieldInspectorMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"ins_name", TxInspectorName->text().trimmed()}}),
                           "The Same Inspector Already Exists.   ", TxInspectorName);
}

// OldName is the name shown when Edit was pressed.
EntryForm::DuplicateTest frmFieldInspectorMaster::updateDuplicate() const {
  // The second list leaves out rows with the old name. Saving "Ravi" again as "Ravi" therefore
  // finds nothing, while changing "Ravi" to an existing "Mohan" is stopped.
  return DuplicateTest::of(
      rowsWith(table(), {{"ins_name", TxInspectorName->text().trimmed()}}, {{"ins_name", OldName().trimmed()}}),
      "Inspector Already Exists.   ");
}

// Looks within the working unit, as the series is per unit; another unit's officer with this code
// does not count.
EntryForm::Query frmFieldInspectorMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"ins_code", code}});
}

bool frmFieldInspectorMaster::loadRecord(const QString& key) {
  LbInspectorCode->setText(key.toUpper());
  if (const auto r = loadInspector(WorkingYear::current(), key)) {
    // The stored spelling replaces the upper-cased key, because updateKey() takes the code from
    // this label.
    LbInspectorCode->setText(r->code);
    const QList<std::pair<QLineEdit*, QString>> values = {
        {TxInspectorName, r->name}, {Txaddress1, r->add1}, {TxAddress2, r->add2}, {TxAddress3, r->add3},
        {TxPhone, r->phone}};
    for (const auto& [box, value] : values) box->setText(value);
  }
  return true;
}

QStringList frmFieldInspectorMaster::listRow() const {
  return {LbInspectorCode->text(), TxInspectorName->text(), Txaddress1->text(),
          TxAddress2->text(),      TxAddress3->text(),      TxPhone->text()};
}

CIRC_REGISTER_WINDOW(frmFieldInspectorMaster);

}  // namespace circ

#include "masters/ui/frmCopyTypeMaster.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "common/core/CopyTypes.h"

namespace circ {

frmCopyTypeMaster::frmCopyTypeMaster() {
  setCaption("Copy Type Master", "Copy Type  Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Name");
  CbType = addComboBox("CbType", "Type", kCopyClasses);
  alwaysEnabled(CbType);
  setGrid("GrProfile", {{},
                        {"Code", 1200, "copy_code"},
                        {"scheme Name", 4100, "copy_name"},
                        {"Type", 800, "copy_class"},
                        {"", 0, "copy_type"}});
  GrProfile = grid();
  setCodeSeries([] { return kCopyTypeSeries; });
  // An older year may be browsed and an edit begun; nothing is stored.
  guardYear(OnNew | OnSave);
  requireText(TxName, "Please Enter the scheme.   ");
  require([this] { return CbType->currentIndex() < 0; }, "Please Select the Sale Type.   ", CbType);
  bind(1, TxCode);
  bind(2, TxName);
  bind(4, CbType);
  // Edit alone picks the copy type to change.
  setGridPicks(false);
  setEnterChain({TxCode, TxName, CbType});
  selectOnFocus({TxName});
  setEscCloses(true);
  setRefill(true, AfterUpdate::Refill);
  openWindow();
}

void frmCopyTypeMaster::ClearFields() {
  MasterForm::ClearFields();
  CbType->setCurrentIndex(-1);
}

// Writes go to the chosen year; the list and the duplicate tests read the default schema.
QString frmCopyTypeMaster::table() const { return qualified(ctx().FinDb, "copytypemaster"); }

MasterForm::Query frmCopyTypeMaster::gridQuery() const {
  return {"SELECT copy_code, copy_name, CASE copy_type WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ? ELSE '' END AS "
          "copy_class, copy_type FROM copytypemaster ORDER BY copy_priority, copy_code",
          {kCopyClasses[0], kCopyClasses[1], kCopyClasses[2]}};
}

ColumnValues frmCopyTypeMaster::insertValues(const QString& code) const {
  return {{"copy_code", code}, {"copy_name", trimmedName()}, {"copy_type", CbType->currentIndex()}};
}

// A type of a class the list does not offer keeps its class unless one is chosen.
ColumnValues frmCopyTypeMaster::updateValues() const {
  ColumnValues v{{"copy_name", trimmedName()}};
  if (CbType->currentIndex() >= 0) v.append({"copy_type", CbType->currentIndex()});
  return v;
}

ColumnValues frmCopyTypeMaster::updateKey() const { return {{"copy_code", TxCode->text()}}; }

MasterForm::DuplicateTest frmCopyTypeMaster::insertDuplicate() const {
  return {"SELECT 1 FROM copytypemaster WHERE copy_name = ?", {trimmedName()}, "The Same scheme Already Exists.   "};
}

MasterForm::DuplicateTest frmCopyTypeMaster::updateDuplicate() const {
  return {"SELECT 1 FROM copytypemaster WHERE copy_name = ? AND copy_code <> ?", {trimmedName(), TxCode->text()},
          "scheme Name Already Exists.   "};
}

// The fixed types and those the scheme master added are skipped by the series.
MasterForm::Query frmCopyTypeMaster::codeInUse(const QString& code) const {
  return {"SELECT 1 FROM " + table() + " WHERE copy_code = ?", {code}};
}

CIRC_REGISTER_WINDOW(frmCopyTypeMaster);

}  // namespace circ

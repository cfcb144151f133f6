#include "masters/ui/frmCopyTypeMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "common/core/CopyTypes.h"
#include "masters/core/MasterRules.h"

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
  requireRules([this] { return checkCopyType({TxName->text(), CbType->currentIndex()}); });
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

MasterForm::Query frmCopyTypeMaster::gridQuery() const { return copyTypeRows(kCopyClasses); }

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

// The duplicate tests read the connection's own schema.
MasterForm::DuplicateTest frmCopyTypeMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith("copytypemaster", {{"copy_name", trimmedName()}}), "The Same scheme Already Exists.   ");
}

MasterForm::DuplicateTest frmCopyTypeMaster::updateDuplicate() const {
  return DuplicateTest::of(rowsWith("copytypemaster", {{"copy_name", trimmedName()}}, {{"copy_code", TxCode->text()}}),
                           "scheme Name Already Exists.   ");
}

// The fixed types and those the scheme master added are skipped by the series.
MasterForm::Query frmCopyTypeMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"copy_code", code}});
}

CIRC_REGISTER_WINDOW(frmCopyTypeMaster);

}  // namespace circ

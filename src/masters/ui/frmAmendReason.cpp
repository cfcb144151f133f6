/*
 * Sets up the amendment reason window with its grid of codes and names, and gives the base form
 * the table, the values to write and the duplicate tests that saving needs. The base form runs the
 * entry itself; the code here only describes the data.
 */
#include "masters/ui/frmAmendReason.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmAmendReason::frmAmendReason() {
  setCaption("Amendment Reason", "Amendment Reason");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Name");
  setGrid("GrReason", {{}, {"Code", 1350, "reason_id"}, {"Reason", 4875, "reason_name"}});
  GrReason = grid();
  // One series issues the codes of every unit.
  setCodeSeries([] { return QStringLiteral("AMDR_DOZ"); });
  requireRules([this] { return checkAmendReason(TxName->text()); });
  // The numbers are positions in the setGrid list above, where 0 is the empty first column.
  bind(1, TxCode);
  bind(2, TxName);
  setEnterChain({TxCode, TxName});
  selectOnFocus({TxCode, TxName});
  setEscCloses(true);
  setRefill(true, AfterUpdate::Refill);
  openWindow();
}

QString frmAmendReason::table() const { return qualified(ctx().FinDb, "circ_amd_reason"); }

MasterForm::Query frmAmendReason::gridQuery() const { return amendReasonRows(WorkingYear::current()); }

ColumnValues frmAmendReason::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode},
          {"reason_id", code},
          {"reason_name", trimmedName()},
          {"reason_pdt_code", ctx().ProductCode}};
}

ColumnValues frmAmendReason::updateValues() const { return {{"reason_name", trimmedName()}}; }
// The code alone finds the row, as no two units are issued the same one.
ColumnValues frmAmendReason::updateKey() const { return {{"reason_id", TxCode->text().trimmed()}}; }

MasterForm::DuplicateTest frmAmendReason::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"reason_name", trimmedName()}}),
                           "The Same Reason Already Exists.   ");
}

// Rows with the old name are left out, so saving a reason under its unchanged name does not count
// as a duplicate of itself.
MasterForm::DuplicateTest frmAmendReason::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"reason_name", trimmedName()}},
                                    {{"reason_name", OldName()}}),
                           "Reason Already Exists.   ");
}

// Looks in every unit, unlike the name tests, because the units share the series.
MasterForm::Query frmAmendReason::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"reason_id", code}});
}

CIRC_REGISTER_WINDOW(frmAmendReason);

}  // namespace circ

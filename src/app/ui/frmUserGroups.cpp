/*
 * Maintains the user groups of the working unit through MasterForm, with overrides for the rows,
 * values, keys and duplicate tests. A new group gets its code from a series named after the unit,
 * and insertValues receives that code as its argument. On update only the name changes, while the
 * code in TxCode identifies the row.
 */
#include "app/ui/frmUserGroups.h"

#include "app/core/Users.h"
#include "common/core/MasterStore.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmUserGroups::frmUserGroups() {
  setCaption("User Groups", "User Groups");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Name");
  setGrid("GrUser", {{}, {"Code", 0, "user_group_code"}, {"User Group", 6125, "user_group_name"}});
  GrUser = grid();
  // A lambda, so the unit code is read when a code is needed and not when the window is built.
  setCodeSeries([] { return "GRP_" + ctx().UnitCode; });
  requireRules([this] { return checkUserGroup(TxName->text()); });
  // Grid column 0 has no field, so the bindings start at 1.
  bind(1, TxCode);
  bind(2, TxName);
  setEnterChain({TxCode, TxName});
  selectOnFocus({TxName});
  setEscCloses(true);
  setRefill(true, AfterUpdate::Refill);
  openWindow();
}

QString frmUserGroups::table() const { return qualified(ctx().MasterDb, "usergroups"); }

MasterForm::Query frmUserGroups::gridQuery() const {
  return userGroupRows(WorkingYear::current());
}

ColumnValues frmUserGroups::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode}, {"user_group_code", code}, {"user_group_name", trimmedName()}};
}

ColumnValues frmUserGroups::updateValues() const { return {{"user_group_name", trimmedName()}}; }

ColumnValues frmUserGroups::updateKey() const {
  return {{"unit_code", ctx().UnitCode}, {"user_group_code", TxCode->text().trimmed()}};
}

MasterForm::DuplicateTest frmUserGroups::insertDuplicate() const {
  // The unit is part of the test, so two units may each have a group of the same name.
  return DuplicateTest::of(rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"user_group_name", trimmedName()}}),
                           "The Same user group already exists for this unit.   ");
}

MasterForm::DuplicateTest frmUserGroups::updateDuplicate() const {
  // The old name goes along so that an edit that leaves the name unchanged is not taken for a
  // duplicate of itself.
  return DuplicateTest::of(rowsWith(table(), {{"unit_code", ctx().UnitCode}, {"user_group_name", trimmedName()}},
                                    {{"user_group_name", OldName().trimmed()}}),
                           "User Group already exists for this unit.   ");
}

// Codes are unique over all units, whose series run separately.
MasterForm::Query frmUserGroups::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"user_group_code", code}});
}

CIRC_REGISTER_WINDOW(frmUserGroups);

}  // namespace circ

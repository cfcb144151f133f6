/*
 * Keeps the journal-entry heads in a grid with entry boxes bound to its columns, on top of
 * MasterForm. The constructor declares grid, guards, rules and bindings before openWindow(); the
 * overrides supply the query, the values to write and the duplicate tests. Debit or credit is held
 * by two radio buttons and travels as one number, 0 or 1, through drCr().
 */
#include "masters/ui/frmAccountHeadsMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmAccountHeadsMaster::frmAccountHeadsMaster() {
  setCaption("Account Heads Master", "Account Heads Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Name");
  OpDebit = new QRadioButton("Debit");
  OpDebit->setObjectName("OpDebit");
  OpCredit = new QRadioButton("Credit");
  OpCredit->setObjectName("OpCredit");
  addRow("", {OpDebit, OpCredit});
  // Columns count from 0, and the bind() calls below use these positions: 1 is the code, 2 the
  // name, 5 the debit/credit number. The empty entries hold places, so taking one out would shift
  // the bindings.
  setGrid("GrAccountHeads", {{},
                             {"Code", 1200, "ac_code"},
                             {"Journal Entry Heads", 7050, "ac_name"},
                             {"", 0, "ac_dept_code"},
                             {},
                             {"", 0, "ac_dr_cr"}});
  GrAccountHeads = grid();
  setCodeSeries([] { return QStringLiteral("JE_CODE"); });
  guardYear(OnAll);
  guardUsers("account_head_maintainers", {"1"}, "You are not allowed to do this task.   ", OnAll);
  // Both button states are passed because drCr() gives 1 for Credit and also when neither button
  // is chosen; the number alone could not tell the two apart.
  requireRules([this] { return checkAccountHead({TxName->text(), OpDebit->isChecked(), OpCredit->isChecked()}); },
               true, true);
  bind(1, TxCode);
  bind(2, TxName, true);
  // Two buttons share one column. Going out, Debit gives "0" and Credit "1"; coming in, a non-zero
  // number picks Credit, and empty or non-numeric text reads as 0 and picks Debit.
  bind(
      5, [this] { return QString::number(drCr()); },
      [this](const QString& v) { (v.toDouble() != 0 ? OpCredit : OpDebit)->setChecked(true); });
  setEnterChain({TxCode, TxName});
  setEnterChain({OpDebit});
  setEnterChain({OpCredit});
  selectOnFocus({TxName});
  setRefill(false, AfterUpdate::RewriteOldNameRow);
  openWindow();
}

QString frmAccountHeadsMaster::table() const { return qualified(ctx().FinDb, "accountheads"); }

MasterForm::Query frmAccountHeadsMaster::gridQuery() const { return accountHeadRows(WorkingYear::current()); }

ColumnValues frmAccountHeadsMaster::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode},
          {"ac_code", code},
          {"ac_name", trimmedName()},
          {"ac_dr_cr", drCr()},
          {"ac_new_name", trimmedName()}};
}

// A rename keeps ac_new_name, the name the head was created with.
ColumnValues frmAccountHeadsMaster::updateValues() const { return {{"ac_name", trimmedName()}, {"ac_dr_cr", drCr()}}; }

ColumnValues frmAccountHeadsMaster::updateKey() const {
  return {{"ac_code", TxCode->text().trimmed()}, {"unit_code", ctx().UnitCode}};
}

MasterForm::DuplicateTest frmAccountHeadsMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"ac_name", trimmedName()}}), "The Same Journal Entry Head Already Exists.   ");
}

// The head's own code is left out of the search, so changing just debit to credit under the same
// name is no duplicate.
MasterForm::DuplicateTest frmAccountHeadsMaster::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"ac_name", trimmedName()}}, {{"ac_code", TxCode->text().trimmed()}}),
                           "Journal Entry Head Already Exists.   ");
}

// No unit in the filter: all units draw from the one series JE_CODE, so a code used by any unit is
// taken.
MasterForm::Query frmAccountHeadsMaster::codeInUse(const QString& code) const {
  return rowsWith(table(), {{"ac_code", code}});
}

CIRC_REGISTER_WINDOW(frmAccountHeadsMaster);

}  // namespace circ

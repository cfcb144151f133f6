/*
 * Supplies MasterForm with the queries, column values and duplicate tests for a window that edits
 * a code and a name, all built from the Layout and Messages its member passes in. Names are tested
 * within listTable() and scope(), codes against the whole of table(). The values for a new row
 * join code, name, scope and extra columns, while an edit writes the name alone and finds its row
 * by code and scope.
 */
#include "masters/ui/CodeNameForm.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"

namespace circ {

CodeNameForm::CodeNameForm(const Layout& layout, const Messages& messages) : layout_(layout), messages_(messages) {
  setCaption(layout.caption, layout.caption);
  TxCode = addCodeBox("Code");
  TxName = addNameBox(layout.nameLabel);
  setGrid(layout.gridName,
          {{}, {"Code", layout.codeTwips, layout.codeColumn}, {layout.nameHeader, layout.nameTwips, layout.nameColumn}});
  requireRules([this] { return checkNotBlank(TxName->text(), messages_.emptyName, TxName->objectName()); });
  bind(1, TxCode);
  bind(2, TxName);
  setNewFocus(TxCode);
  setEnterChain({TxCode, TxName});
  selectOnFocus({TxCode, TxName});
  setEscCloses(true);
  setRefill(true, AfterUpdate::Refill);
}



MasterForm::Query CodeNameForm::gridQuery() const {
  return codeNameRows(listTable(), layout_.codeColumn, layout_.nameColumn, scope());
}

ColumnValues CodeNameForm::insertValues(const QString& code) const {
  return ColumnValues{{layout_.codeColumn, code.trimmed()}, {layout_.nameColumn, trimmedName()}} + scope() +
         extraColumns();
}

ColumnValues CodeNameForm::updateValues() const { return {{layout_.nameColumn, trimmedName()}}; }

ColumnValues CodeNameForm::updateKey() const { return ColumnValues{{layout_.codeColumn, TxCode->text()}} + scope(); }

MasterForm::DuplicateTest CodeNameForm::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(listTable(), ColumnValues{{layout_.nameColumn, trimmedName()}} + scope()),
                           messages_.sameOnNew);
}

MasterForm::DuplicateTest CodeNameForm::updateDuplicate() const {
  // The code shown is passed apart from the conditions, so that the row being edited does not
  // count as a duplicate of its own name.
  return DuplicateTest::of(rowsWith(listTable(), ColumnValues{{layout_.nameColumn, trimmedName()}} + scope(),
                                    {{layout_.codeColumn, TxCode->text()}}),
                           messages_.sameOnEdit);
}

MasterForm::Query CodeNameForm::codeInUse(const QString& code) const {
  // No scope() here: a code taken by a row outside the member's scope is still taken.
  return rowsWith(table(), {{layout_.codeColumn, code}});
}

}  // namespace circ

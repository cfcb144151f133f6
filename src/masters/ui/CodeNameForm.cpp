#include "masters/ui/CodeNameForm.h"

#include "common/core/Db.h"

namespace circ {

CodeNameForm::CodeNameForm(const Layout& layout, const Messages& messages) : layout_(layout), messages_(messages) {
  setCaption(layout.caption, layout.caption);
  TxCode = addCodeBox("Code");
  TxName = addNameBox(layout.nameLabel);
  setGrid(layout.gridName,
          {{}, {"Code", layout.codeTwips, layout.codeColumn}, {layout.nameHeader, layout.nameTwips, layout.nameColumn}});
  requireText(TxName, messages.emptyName);
  bind(1, TxCode);
  bind(2, TxName);
  setNewFocus(TxCode);
  setEnterChain({TxCode, TxName});
  selectOnFocus({TxCode, TxName});
  setEscCloses(true);
  setRefill(true, AfterUpdate::Refill);
}

QString CodeNameForm::scopeSql(QVariantList& params) const {
  QString sql;
  for (const auto& [column, value] : scope()) {
    sql += " AND " + ident(column) + " = ?";
    params << value;
  }
  return sql;
}

MasterForm::Query CodeNameForm::gridQuery() const {
  QVariantList params;
  const QString where = scopeSql(params);
  return {"SELECT " + ident(layout_.codeColumn) + ", " + ident(layout_.nameColumn) + " FROM " + listTable() +
              " WHERE 1 = 1" + where + " ORDER BY " + ident(layout_.codeColumn),
          params};
}

ColumnValues CodeNameForm::insertValues(const QString& code) const {
  return ColumnValues{{layout_.codeColumn, code.trimmed()}, {layout_.nameColumn, trimmedName()}} + scope() +
         extraColumns();
}

ColumnValues CodeNameForm::updateValues() const { return {{layout_.nameColumn, trimmedName()}}; }

ColumnValues CodeNameForm::updateKey() const { return ColumnValues{{layout_.codeColumn, TxCode->text()}} + scope(); }

MasterForm::DuplicateTest CodeNameForm::insertDuplicate() const {
  QVariantList params{trimmedName()};
  const QString where = scopeSql(params);
  return {"SELECT 1 FROM " + listTable() + " WHERE " + ident(layout_.nameColumn) + " = ?" + where, params,
          messages_.sameOnNew};
}

MasterForm::DuplicateTest CodeNameForm::updateDuplicate() const {
  QVariantList params{trimmedName(), TxCode->text()};
  const QString where = scopeSql(params);
  return {"SELECT 1 FROM " + listTable() + " WHERE " + ident(layout_.nameColumn) + " = ? AND " +
              ident(layout_.codeColumn) + " <> ?" + where,
          params, messages_.sameOnEdit};
}

MasterForm::Query CodeNameForm::codeInUse(const QString& code) const {
  return {"SELECT 1 FROM " + table() + " WHERE " + ident(layout_.codeColumn) + " = ?", {code}};
}

}  // namespace circ

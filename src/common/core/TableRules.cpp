/*
 * Keeps a process-wide map from a table's bare lower-case name to two rule functions, one for new
 * rows and one for edits, and runs the one that fits a row about to be written. Declaration
 * constructors fill the map; lookups reduce a qualified name to the same bare form, so equally
 * named tables in different schemas share their rules. A rule can read the row's columns and look
 * up sibling tables over the save's own connection.
 */
#include "common/core/TableRules.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include "common/core/Db.h"

namespace circ {

namespace {
struct Declared {
  RowRules onNew, onEdit;
};
// Filled by static objects before main; read only afterwards.
QHash<QString, Declared>& declared() {
  // Built on first use, so a declaration in another file can register whichever file's static
  // objects are constructed first.
  static QHash<QString, Declared> d;
  return d;
}
QString baseName(QString table) {
  table.remove('`');
  return table.mid(table.lastIndexOf('.') + 1).toLower();
}
QString schemaOf(QString table) {
  table.remove('`');
  const int dot = table.lastIndexOf('.');
  return dot < 0 ? QString() : table.left(dot);
}
}  // namespace

QVariant RowToWrite::value(const QString& column) const {
  for (const auto& [c, v] : values)
    if (c.compare(column, Qt::CaseInsensitive) == 0) return v;
  return {};
}

QString RowToWrite::sibling(const QString& name) const {
  const QString schema = schemaOf(table);
  // Without a schema in the written table's name, the sibling stays unqualified too.
  return schema.isEmpty() ? ident(name) : qualified(schema, name);
}

TableRulesDeclaration::TableRulesDeclaration(const QString& baseName, RowRules onNew, RowRules onEdit) {
  // A second declaration for the same name replaces both functions of the first.
  declared().insert(baseName.toLower(), {std::move(onNew), std::move(onEdit)});
}

bool tableHasRules(const QString& table, bool edited) {
  const auto it = declared().constFind(baseName(table));
  return it != declared().constEnd() && bool(edited ? it->onEdit : it->onNew);
}

FieldCheck tableRulesRefusal(const RowToWrite& row) {
  const auto it = declared().constFind(baseName(row.table));
  if (it == declared().constEnd()) return {};
  const RowRules& rules = row.edited ? it->onEdit : it->onNew;
  return rules ? rules(row) : FieldCheck{};
}

QString storedName(const RowToWrite& row, const QString& table, const QString& nameColumn, const ColumnValues& where) {
  QStringList conds;
  QVariantList params;
  for (const auto& [c, v] : where) {
    // One blank value ends the lookup before any SQL runs; `where` needs at least one pair, as
    // WHERE is written regardless.
    if (v.toString().trimmed().isEmpty()) return {};
    conds << ident(c) + " = ?";
    params << v;
  }
  QSqlQuery q = row.db.query("SELECT " + ident(nameColumn) + " FROM " + row.sibling(table) + " WHERE " +
                                 conds.join(" AND ") + " LIMIT 1 LOCK IN SHARE MODE",
                             params);
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace circ

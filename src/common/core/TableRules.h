#pragma once
// The save rules of the tables written through the shared row store (storeNewRow) and the shared
// edit (updateRow), declared by the folder that owns each table beside its rules and found by the
// store from the table it writes: whoever builds the row (a window, a carry-over, an import)
// meets them inside the save, where a refusal stores nothing and takes no number.
#include <QString>
#include <QVariant>
#include <functional>

#include "common/core/FieldCheck.h"
#include "common/core/MasterStore.h"

// Marks the one file of a folder's rules library that declares its tables' rules: a program linking
// the library keeps that file although nothing calls into it (the folder's CMakeLists says
// TABLE_RULES). Written once, outside any namespace.
#define CIRC_TABLE_RULES_OF(folder) extern "C" const char circ_table_rules_##folder = 0

namespace circ {

class Db;
struct WorkSession;

// The row about to be written, inside the save's transaction.
struct RowToWrite {
  Db& db;
  const WorkSession& session;
  QString table;        // qualified
  ColumnValues values;  // every column the row will hold: a new row's, or the stored row with the edit's changes
  bool edited = false;

  // The value of a column, by its name as the server compares it (absent: null).
  QVariant value(const QString& column) const;
  QString text(const QString& column) const { return value(column).toString(); }
  // `name`, a table of the written table's schema, qualified.
  QString sibling(const QString& name) const;
};

using RowRules = std::function<FieldCheck(const RowToWrite&)>;

// Declares the rules of the table named `baseName` (unqualified) for a new row and for an edit;
// an empty one: none on that save. A static object of the owning folder's rules file.
struct TableRulesDeclaration {
  TableRulesDeclaration(const QString& baseName, RowRules onNew, RowRules onEdit = {});
};

// Whether the table (qualified or not) has rules declared for that save.
bool tableHasRules(const QString& table, bool edited);
// The first refusal of the rules declared for the row's table and save; ok when none refuses or
// none is declared.
FieldCheck tableRulesRefusal(const RowToWrite& row);

// The text a lookup put beside a code: the `nameColumn` of the row of `table` (a sibling of the
// written table) whose columns hold `where`, read locked (shared) so that it stays as read until
// the save ends; empty when no such row is stored, or when a value of `where` is blank.
QString storedName(const RowToWrite& row, const QString& table, const QString& nameColumn, const ColumnValues& where);

}  // namespace circ

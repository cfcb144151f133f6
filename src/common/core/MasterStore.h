#pragma once
// Writes of master rows with their audit columns: an insert carries created_by/date/time,
// an update modified_by/date/time. Column names are checked identifiers; values are bound.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QVariant>
#include <functional>

#include "common/core/FieldCheck.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;
struct WorkSession;

using ColumnValues = QList<QPair<QString, QVariant>>;

// Inserts one row into `table` (already qualified) with the created_ columns of `session`'s user.
void insertAudited(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values);
// Sets `values` and the modified_ columns (of `session`'s user) on the rows matching every pair
// of `where`; returns the number of rows matched.
int updateAudited(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values,
                  const ColumnValues& where);
// Whether the query finds a row.
bool rowExists(Db& db, const QString& sql, const QVariantList& params);
inline bool rowExists(Db& db, const SqlPart& test) { return rowExists(db, test.sql, test.params); }
// The test finding a row of `table` (qualified, or a table of the connection's schema) whose
// columns hold every value of `same` and none of the values of `differing`, each value bound:
// the duplicate and code tests of the master windows.
SqlPart rowsWith(const QString& table, const ColumnValues& same, const ColumnValues& differing = {});

// The rule of a master's box that may not be blank (a text of blanks or none): the window's
// message and the box. A typed code and the name of a code-and-name master are such.
FieldCheck checkNotBlank(const QString& text, const QString& message, const QString& field);

// A new master row as a window declares it.
struct NewRow {
  QString table;      // qualified
  QString seriesKey;  // the number series of its code; empty: the code is typed
  QString typedCode;
  // Finds a stored row holding `code` (series windows skip such codes); may be empty.
  std::function<bool(Db&, const QString& code)> codeInUse;
  // Finds a row the new one would duplicate; empty: no test.
  QString duplicateSql;
  QVariantList duplicateParams;
  std::function<ColumnValues(const QString& code)> values;
  // The caller's own checks over what it holds beside the row (a window's over its boxes, such as
  // a name a lookup put beside a code); none: none. The table's rules are not handed in: the store
  // finds them (TableRules.h). Both run after the series is taken, before the duplicate test: a
  // refusal throws FieldRefused and nothing is stored.
  std::function<FieldCheck()> rules;
};
// The duplicate test found a row inside the save: nothing was stored.
struct DuplicateFound {};
// Inside a save's transaction, after the locks that order the saves: throws DuplicateFound
// when the test (if any) finds a row, and locks what it read, so two saves never both pass.
void refuseDuplicateLocked(Db& db, const QString& sql, const QVariantList& params);

// Stores a new row in one transaction: the series row locked first (new rows of a window queue
// there) and its code taken, the caller's checks and the rules of the table (TableRules.h) over
// the row about to be written, the duplicate test again locking what it reads,
// the insert with the created columns, commit; run again from the start after a deadlock. Returns
// the code stored; throws FieldRefused, DuplicateFound, or DbError (a unique key's refusal
// included).
QString storeNewRow(Db& db, const WorkSession& session, const NewRow& row);

// The shared edit, inside the caller's transaction: the rules the table declares for an edit
// (TableRules.h) over the stored row of `key` (locked) with `values` set, throwing FieldRefused
// on a refusal, then updateAudited. Returns the rows matched.
int updateRow(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values,
              const ColumnValues& key);

// The first row the query finds; an empty record (no fields) when it finds none.
QSqlRecord firstRecord(Db& db, const SqlPart& query);
// Every row the query finds, in its order.
QList<QSqlRecord> allRecords(Db& db, const SqlPart& query);

// The rows a query finds, each as one text of all its values, in a fixed order: taken when a
// record is loaded for an edit and again, locked, in the save's transaction, so the save goes
// ahead only while the record is still as it was loaded.
QStringList recordImage(Db& db, const QString& sql, const QVariantList& params);
// The same image read with the rows locked until the transaction ends.
QStringList lockedRecordImage(Db& db, const QString& sql, const QVariantList& params);
// The query reading every column of the rows of `table` that match every pair of `where`.
QString recordQuery(const QString& table, const ColumnValues& where, QVariantList& params);

// The longest text each text column of `schema`.`table` holds, by its lower-case name.
QHash<QString, int> textColumnLengths(Db& db, const QString& schema, const QString& table);

}  // namespace circ

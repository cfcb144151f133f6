#pragma once
// Many rows into one table with few round trips: multi-row INSERTs of bound values.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace circ {

class Db;

// Inserts `rows` (each one value per column, in `columns` order) into `table`, an already
// qualified name, `rowsPerStatement` rows to a statement. Run it inside the caller's transaction.
void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerStatement = 500);

// The same for large writes: each statement binds one value, the rows as a JSON array that the
// server unpacks with JSON_TABLE into the columns' own types (read once from the schema), so
// hundreds of thousands of rows cost a few dozen round trips and no per-value binding.
// Values: texts, numbers, dates, or null.
void insertJsonRows(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows, int rowsPerStatement = 12000);
// The same where a row may meet one its key already holds: `onDuplicate` is the statement's
// ON DUPLICATE KEY UPDATE part (VALUES(column) names the row's own value).
void upsertJsonRows(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows, const QString& onDuplicate, int rowsPerStatement = 12000);

}  // namespace circ

#pragma once
// Writes of master rows with their audit columns: an insert carries created_by/date/time,
// an update modified_by/date/time. Column names are checked identifiers; values are bound.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace circ {

class Db;

using ColumnValues = QList<QPair<QString, QVariant>>;

// Inserts one row into `table` (already qualified) with the created_ columns.
void insertAudited(Db& db, const QString& table, const ColumnValues& values);
// Sets `values` and the modified_ columns on the rows matching every pair of `where`;
// returns the number of rows matched.
int updateAudited(Db& db, const QString& table, const ColumnValues& values, const ColumnValues& where);
// Whether the query finds a row.
bool rowExists(Db& db, const QString& sql, const QVariantList& params);

// The rows a query finds, each as one text of all its values, in a fixed order: taken when a
// record is loaded for an edit and again, locked, in the save's transaction, so the save goes
// ahead only while the record is still as it was loaded.
QStringList recordImage(Db& db, const QString& sql, const QVariantList& params);
// The query reading every column of the rows of `table` that match every pair of `where`.
QString recordQuery(const QString& table, const ColumnValues& where, QVariantList& params);

}  // namespace circ

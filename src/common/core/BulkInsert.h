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

}  // namespace circ

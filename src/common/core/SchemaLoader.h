#pragma once
// Creates the program's schemas from the DDL kept in db/: one folder per schema kind
// (master, circulation, accounts, ...), its files run in name order.
#include <QString>
#include <QStringList>

namespace circ {

class Db;

// The statements of one SQL file: split at semicolons that end a line, comment lines dropped.
QStringList splitSqlStatements(const QString& text);

// The .sql files of one folder in load order (by the number their names begin with). Throws
// DbError when a name has no number or two files share one.
QStringList schemaFiles(const QString& folder);
// Creates `schema` when missing and runs every file of dbDir/kind in it, in name order.
// Tables are created in `schema` because every statement runs after USE of it.
void loadSchema(Db& db, const QString& dbDir, const QString& kind, const QString& schema);
// Runs one SQL file in `schema` (demo data).
void runSqlFile(Db& db, const QString& file, const QString& schema);

}  // namespace circ

#pragma once
// Creates and upgrades the program's schemas from the DDL kept in db/: one folder per schema kind
// (master, circulation, accounts, ...), its files run in name order, each once per schema.
#include <QString>
#include <QStringList>

namespace circ {

class Db;

// The statements of one SQL file: split at semicolons that end a line, comment lines dropped.
QStringList splitSqlStatements(const QString& text);

// The .sql files of one folder in load order (by the number their names begin with). Throws
// DbError when a name has no number or two files share one.
QStringList schemaFiles(const QString& folder);
// The table of each schema that records the files of db/<kind> applied to it (`script_name`,
// `applied_at`), so that an upgrade runs each file once.
inline const QString kSchemaScriptTable = QStringLiteral("schema_script");

// Creates `schema` when missing and runs the files of dbDir/kind that its record does not hold,
// in name order, recording each as soon as it has run (a schema without a record, made before
// records were kept, runs them all). One set-up at a time works on a schema: another waits.
// Tables are created in `schema` because every statement runs after USE of it. Returns the file
// names it ran.
QStringList loadSchema(Db& db, const QString& dbDir, const QString& kind, const QString& schema);
// Runs one SQL file in `schema` (demo data).
void runSqlFile(Db& db, const QString& file, const QString& schema);

}  // namespace circ

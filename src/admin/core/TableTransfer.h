#pragma once
// Copying the rows of any table of a database on the server into a table of another database (or
// the same one): the databases and tables the server describes, the rows shown as text in a sheet,
// and two copies, each one transaction: straight from the source table, or the sheet's (edited)
// rows. Names reach SQL only as checked identifiers.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;

QStringList serverDatabases(Db& db);
QStringList databaseTables(Db& db, const QString& schema);

struct TableColumn {
  QString name;
  QString dataType;  // the server's type word: varchar, int, date, ...
  bool nullable = false;
  bool generated = false;
  bool autoIncrement = false;
};
QList<TableColumn> tableColumns(Db& db, const QString& schema, const QString& table);

// The rows of the table as the sheet shows them, the columns in the table's order: texts as the
// server gives them, dates "dd-MMM-yyyy"; null an empty text. `unit`: only that unit's rows.
// `progress` (when given) hears the rows read of those counted first, a block at a time.
QList<QStringList> tableRowsAsText(Db& db, const QString& schema, const QString& table, const QString& unit,
                                   const std::function<void(int done, int total)>& progress = {});

struct TableTransferRequest {
  QString sourceDb, sourceTable, targetDb, targetTable;
  QString unit;  // empty: every row of the source
  QString masterSchema;  // where the copies are noted
  WorkSession session;   // who copies: the note's stamp
};
struct TableTransferOutcome {
  int transferred = 0;
  int alreadyThere = 0;  // rows whose key the target holds already
};

// One INSERT ... SELECT of the columns of the source that the target also has (only the unit's
// rows when one is given; a null reaches a text column as the empty text). The target's running
// numbers (auto-increment columns) are its own: they are neither copied nor matched, so another
// year's row 1 is not this year's row 1. Rows that one of the target's other unique keys finds
// there are passed over. A target without such a key, or a source row that no key tells apart
// (a null in every key), is refused a second copy of the same source's rows while the target
// holds rows (a copy of all units overlaps each unit's).
// `progress(done, total)` counts the source rows: none of them before the copy, all after it.
using TableTransferProgress = std::function<void(int done, int total)>;
TableTransferOutcome transferTableDirectly(Db& db, const TableTransferRequest& request,
                                           const TableTransferProgress& progress = {});
// Inserts `rows` under `columns` (the sheet's header) into the target, each value bound in its
// column's type (dates read "dd-MMM-yyyy"; an empty cell is an empty text, or null where the
// column holds no text), all or nothing. Returns the rows inserted; `progress` counts them as
// the direct copy counts its rows.
int transferTableFromGrid(Db& db, const TableTransferRequest& request, const QStringList& columns,
                          const QList<QStringList>& rows, const TableTransferProgress& progress = {});

QString notIdentifierText(const QString& name);
QString tableMissingText(const QString& schema, const QString& table);
extern const QString kTargetWithoutKeyText;
extern const QString kRowsWithoutKeyText;

}  // namespace circ

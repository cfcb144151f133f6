#pragma once
// The frame every carry-over run works in (inside src/admin/core only): the checks before it
// starts, its schemas, and its one transaction.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "admin/core/YearTransfer.h"

namespace circ {

class Db;

struct YearRun {
  // Refuses (throws DbError) outside the year chosen at start-up, when the older schema is this
  // year's own or either schema does not exist.
  YearRun(Db& db, const YearScope& scope);

  // Runs `work` as one transaction (run again from its start after a deadlock), while no other
  // carry-over into this year works.
  TransferOutcome transaction(const std::function<void(TransferOutcome&)>& work);

  QString o(const QString& table) const;  // a table of the older year
  QString t(const QString& table) const;  // a table of this year

  Db& db;
  YearTransferSettings set;
  QString target, old, unit, product;
  WorkSession session;
};

// Throws oldSchemaMissingText unless `schema` is a plain name the server holds.
void checkOlderSchema(Db& db, const QString& schema);

// Rows as one JSON text to bind, and the JSON_TABLE that reads it back with `columns` (each
// "name TYPE"), so a list of keys joins a statement as one bound value.
QString jsonRows(const QList<QVariantList>& rows);
QString jsonTable(const QStringList& columns);

}  // namespace circ

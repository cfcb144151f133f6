#pragma once
// Many rows into one table with few round trips and every value bound.
#include <QList>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace circ {

class Db;

// Inserts `rows` (each one value per column, in `columns` order) into `table`, an already
// qualified name: a statement of ten rows prepared once, its values bound as arrays a
// block of rows at a time, which the driver sends to the server in one round trip a block (a block
// of hundreds of rows is laid out on a second thread while the server stores the one before it);
// the rows after the last whole statement go a row a statement. Values: texts (stored as given),
// whole numbers, decimals as text, dates, or typed nulls. `rowsPerBlock` 0 lets the blocks be as
// large as the driver's packets allow; any other number sends a row a statement, that many a
// block. Run it inside the caller's transaction: a failing block leaves its earlier blocks for the
// caller's rollback.
// `onDuplicate`, when given, is the statement's ON DUPLICATE KEY UPDATE list (the program's own
// text, never a typed value): a row whose key is stored already updates that row instead.
void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerBlock = 0, const QString& onDuplicate = {});

// Rows made ready for insertRows ahead of the write, on any thread: checked and their columns'
// kinds found, so that the thread of the connection only lays them out and sends them (a writer
// that makes its rows while the rows before go keeps the server from waiting for that). Copies
// share the rows.
class BulkRows {
 public:
  BulkRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows, int rowsPerBlock = 0);
  qsizetype size() const;

 private:
  friend void insertRows(Db& db, const BulkRows& rows, const QString& onDuplicate);
  struct Data;
  std::shared_ptr<Data> d_;
};

// The rows made ready as `rows` says, as insertRows above writes them.
void insertRows(Db& db, const BulkRows& rows, const QString& onDuplicate = {});

}  // namespace circ

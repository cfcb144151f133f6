#pragma once
// Reading large results in blocks: the result columns are bound to arrays on the statement
// handle and the driver fills hundreds of rows per fetch, instead of one call per value.
// Statements, bound values and errors are those of Db::query; only the reading differs.
#include <QByteArrayView>
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace circ {

class Db;

class BulkReader {
 public:
  // Runs `sql` with `params` as Db::query does; `rowsPerFetch` rows travel in one fetch.
  BulkReader(Db& db, const QString& sql, const QVariantList& params = {}, int rowsPerFetch = 512);
  ~BulkReader();
  BulkReader(const BulkReader&) = delete;
  BulkReader& operator=(const BulkReader&) = delete;

  int columnCount() const;
  // Moves to the next row; false after the last. Throws DbError when the driver fails.
  bool next();

  bool isNull(int column) const;
  // Text of any column (numbers and dates as the server writes them); empty for NULL.
  QString text(int column) const;
  // A text column's UTF-8 bytes as the driver left them, valid until the next row; empty for
  // NULL. For readings of hundreds of thousands of rows that compare codes without needing
  // them as text. Throws DbError for a number or date column.
  QByteArrayView bytes(int column) const;
  // Whole numbers; text columns are converted, NULL is 0.
  qint64 integer(int column) const;
  int toInt(int column) const { return int(integer(column)); }
  // Dates; invalid for NULL and zero dates.
  QDate date(int column) const;
  // As QSqlQuery::value gives it under the high-precision policy: whole numbers as qlonglong,
  // dates as QDate, decimals and text as QString, NULL as a null QVariant.
  QVariant value(int column) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace circ

#pragma once
// Database access over the one shared connection: bound parameters only,
// errors as exceptions, schema names checked before they are spliced into SQL.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace circ {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

struct ConnectParams {
  QString driver = "MariaDB Unicode";
  QString server;
  int port = 0;  // 0: the driver's default
  QString user;
  QString password;
  QString database;
  int timeoutSeconds = 120;
};

// The connection string in the order the installation has always used: driver, server,
// user, password, option 3, default schema (and the port when one is configured).
QString connectionString(const ConnectParams& p);

class Db {
 public:
  explicit Db(QString connectionName);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Opens the connection; throws DbError with the driver's text when it fails.
  void open(const ConnectParams& p);
  // Opens a second connection with the settings of `other` (a run on a worker thread: call it
  // on that thread, which then alone uses this connection).
  void openLike(const Db& other);
  bool isOpen() const;
  void close();

  QSqlQuery query(const QString& sql, const QVariantList& params = {});
  // First column of the first row; an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  // Runs a statement; returns the number of rows it touched.
  int exec(const QString& sql, const QVariantList& params = {});
  QSqlDatabase database() const;
  const QString& connectionName() const { return name_; }

  // The shared connection every window uses (DbConnection).
  static Db& shared();
  static bool hasShared();
  static void setShared(Db* db);

 private:
  QString name_;
};

// RAII transaction: rolls back unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Db& db);
  ~Transaction();
  void commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Db& db_;
  bool done_ = false;
};

// A schema or table name that is spliced into SQL: letters, digits and underscores only.
bool isSafeIdentifier(const QString& name);
// Returns `name` quoted for SQL; throws DbError when it is not a safe identifier.
QString ident(const QString& name);
// `schema`.`table` with both parts checked.
QString qualified(const QString& schema, const QString& table);
// The server holds `table` in `schema` (tables of a module or year not yet laid out are absent).
bool tableExists(Db& db, const QString& schema, const QString& table);
// Escapes % and _ (and the escape character) so a typed text matches literally in LIKE.
QString likeLiteral(const QString& typed);

}  // namespace circ

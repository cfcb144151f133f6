#include "common/core/Db.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace circ {

namespace {
Db* g_shared = nullptr;
}  // namespace

QString textPlaceholders(const QString& sql, const QVariantList& params, QVariantList& bound);

namespace {

QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  if (t.isEmpty()) t = e.driverText().trimmed();
  if (t.isEmpty()) t = e.text();
  return t;
}

// ODBC connection-string values are wrapped in braces when they hold separators.
QString odbcValue(const QString& v) {
  if (v.contains(';') || v.contains('{') || v.contains('}') || v.contains('=') || v.startsWith(' ') ||
      v.endsWith(' ')) {
    QString e = v;
    e.replace("}", "}}");
    return "{" + e + "}";
  }
  return v;
}
}  // namespace

QString connectionString(const ConnectParams& p) {
  QString s = "DRIVER={" + p.driver + "};SERVER=" + odbcValue(p.server);
  if (p.port > 0) s += ";PORT=" + QString::number(p.port);
  s += ";USER=" + odbcValue(p.user) + ";PASSWORD=" + odbcValue(p.password) + ";OPTION=3;Database=" +
       odbcValue(p.database);
  // Seconds the driver waits for the server before it gives up.
  s += ";CONN_TIMEOUT=" + QString::number(p.timeoutSeconds);
  return s;
}

Db::Db(QString connectionName) : name_(std::move(connectionName)) {}

Db::~Db() {
  if (g_shared == this) g_shared = nullptr;
  close();
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

void Db::open(const ConnectParams& p) {
  QSqlDatabase d = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                 : QSqlDatabase::addDatabase("QODBC", name_);
  d.setDatabaseName(connectionString(p));
  d.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=" + QString::number(p.timeoutSeconds) +
                      ";SQL_ATTR_CONNECTION_TIMEOUT=0");
  d.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!d.open()) throw DbError(errorText(d.lastError()));
  QSqlQuery q(d);
  q.exec("SET NAMES utf8mb4");
}

void Db::openLike(const Db& other) {
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
  QSqlDatabase d = QSqlDatabase::cloneDatabase(other.name_, name_);
  d.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!d.open()) throw DbError(errorText(d.lastError()));
  QSqlQuery q(d);
  q.exec("SET NAMES utf8mb4");
}

bool Db::isOpen() const { return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen(); }

void Db::close() {
  if (QSqlDatabase::contains(name_)) {
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    d.close();
  }
}

QSqlDatabase Db::database() const { return QSqlDatabase::database(name_, false); }

// The ODBC driver stores a bound wide string with its terminating NUL, so text travels as
// UTF-8 bytes that the server turns back into text: each text placeholder becomes
// CONVERT(? USING utf8mb4). Placeholders inside quotes and comments are left alone.
QString textPlaceholders(const QString& sql, const QVariantList& params, QVariantList& bound) {
  bound.clear();
  QString out;
  out.reserve(sql.size() + 32);
  int n = 0;
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (!quote.isNull()) {
      out += c;
      if (c == '\\' && quote != '`' && i + 1 < sql.size()) out += sql.at(++i);
      else if (c == quote) quote = QChar();
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      out += c;
    } else if (c == '?' && n < params.size()) {
      const QVariant& v = params.at(n++);
      if (v.typeId() == QMetaType::QString && !v.isNull()) {
        out += QStringLiteral("CONVERT(? USING utf8mb4)");
        bound << v.toString().toUtf8();
      } else {
        out += c;
        bound << v;
      }
    } else {
      out += c;
    }
  }
  for (; n < params.size(); ++n) bound << params.at(n);
  return out;
}

QSqlQuery Db::query(const QString& sql, const QVariantList& params) {
  QSqlDatabase d = database();
  QSqlQuery q(d);
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  QVariantList bound;
  const QString text = params.isEmpty() ? sql : textPlaceholders(sql, params, bound);
  if (!q.prepare(text)) throw DbError(errorText(q.lastError()));
  for (const QVariant& v : bound) q.addBindValue(v);
  if (!q.exec()) throw DbError(errorText(q.lastError()));
  return q;
}

QVariant Db::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = query(sql, params);
  if (q.next()) return q.value(0);
  return {};
}

int Db::exec(const QString& sql, const QVariantList& params) {
  QSqlQuery q = query(sql, params);
  return q.numRowsAffected();
}

Db& Db::shared() {
  if (!g_shared) throw DbError("Connecting to the server failed.. Please Try again.. ");
  return *g_shared;
}
bool Db::hasShared() { return g_shared != nullptr; }
void Db::setShared(Db* db) { g_shared = db; }

Transaction::Transaction(Db& db) : db_(db) {
  QSqlDatabase d = db_.database();
  if (!d.transaction()) throw DbError(errorText(d.lastError()));
}

Transaction::~Transaction() {
  if (!done_) db_.database().rollback();
}

void Transaction::commit() {
  QSqlDatabase d = db_.database();
  if (!d.commit()) throw DbError(errorText(d.lastError()));
  done_ = true;
}

bool isSafeIdentifier(const QString& name) {
  static const QRegularExpression re("^[A-Za-z0-9_]{1,64}$");
  return re.match(name).hasMatch();
}

QString ident(const QString& name) {
  if (!isSafeIdentifier(name)) throw DbError("Invalid schema or table name: " + name);
  return "`" + name + "`";
}

QString qualified(const QString& schema, const QString& table) { return ident(schema) + "." + ident(table); }

bool tableExists(Db& db, const QString& schema, const QString& table) {
  return db.scalar("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?",
                   {schema, table})
      .isValid();
}

QString likeLiteral(const QString& typed) {
  QString s = typed;
  s.replace("\\", "\\\\");
  s.replace("%", "\\%");
  s.replace("_", "\\_");
  return s;
}

}  // namespace circ

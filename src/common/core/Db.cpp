#include "common/core/Db.h"

#include "common/core/Platform.h"

#include <QRandomGenerator>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>

namespace circ {

namespace {
Db* g_shared = nullptr;
thread_local Db* t_shared = nullptr;

// Errors by which the client library or the server says the connection is gone: server gone
// away, lost during a query, cannot connect, connection killed, shutdown in progress,
// disconnected for inactivity.
bool lostCode(int code) {
  switch (code) {
    case 2002: case 2003: case 2006: case 2013: case 2055: case 1927: case 1053: case 4031:
      return true;
    default:
      return false;
  }
}
}  // namespace

const char* const kSessionSqlMode =
    "STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

const QString kConnectionLostInSave = QStringLiteral(
    "The connection to the server was lost. Nothing of this save was stored; please save again.   ");

const QString kPartRolledBack =
    QStringLiteral("A part of this save was given up, so nothing of it was stored; please save again.   ");

const QString kSaveEndedByServer = QStringLiteral(
    "The server gave up this save before it was stored, so nothing of it was stored; please save again.   ");

const QString kSaveInDoubt = QStringLiteral(
    "The connection to the server was lost as this save was being stored, and the server could not be asked "
    "whether it was. Please look for it before you save it again.   ");

const QString kStoredThoughConnectionLost =
    QStringLiteral("The connection to the server was lost as this save ended, but the server had stored it%1.   ");

const QString kServerNotAnswering = QStringLiteral(
    "The server did not answer within %1 seconds. Please try again; if this goes on, ask the administrator to "
    "look at the server.   ");
const QString kServerNotReached = QStringLiteral(
    "The server cannot be reached. Please try again; if this goes on, ask the administrator to look at the "
    "server.   ");
const QString kDoubtfulSaveStored =
    QStringLiteral("The save whose storing was in doubt%1 was stored by the server.   ");
const QString kDoubtfulSaveNotStored =
    QStringLiteral("The save whose storing was in doubt%1 was not stored; please save it again.   ");

bool DbError::isConnectionLost() const { return lostCode(code_); }

QString textPlaceholders(const QString& sql, const QVariantList& params, QVariantList& bound);

namespace {
// A date the program stores lies in the years 1900 to 9999; another one (a slip of the
// keyboard) is refused before a statement that writes could store it as a zero or wrong date.
// Reads may compare with any date.
void refuseOutOfRangeDates(const QString& sql, const QVariantList& params) {
  static const QRegularExpression writes(R"(^\s*(INSERT|REPLACE|UPDATE)\b)", QRegularExpression::CaseInsensitiveOption);
  if (!writes.match(sql).hasMatch()) return;
  for (const QVariant& v : params) {
    QDate d;
    if (v.typeId() == QMetaType::QDate) d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    else continue;
    if (d.isValid() && (d.year() < 1900 || d.year() > 9999))
      throw DbError("The date " + d.toString("dd-MMM-yyyy") +
                    " is not valid: dates lie in the years 1900 to 9999.   ");
  }
}
}  // namespace

namespace {

// The server's own words without the driver's "[ma-3.1.15][10.11.19-MariaDB]" tags; never
// empty, so no failure reaches the user as an empty box.
QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  if (t.isEmpty()) t = e.driverText().trimmed();
  if (t.isEmpty()) t = e.text().trimmed();
  static const QRegularExpression tags(R"(^(\[[^\]]*\]\s*)+)");
  t.remove(tags);
  if (t.isEmpty()) t = QStringLiteral("The database server did not answer the request.   ");
  return t;
}

int errorCode(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().section(';', 0, 0).trimmed().toInt(&ok);
  return ok ? code : 0;
}

DbError makeError(const QSqlError& e) {
  int code = errorCode(e);
  // A statement handle that cannot even be had means the connection is no longer there.
  if (code == 0 && e.databaseText().trimmed().isEmpty() && e.nativeErrorCode().isEmpty()) code = 2006;
  return DbError(errorText(e), code);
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
  if (p.readTimeoutSeconds > 0) s += ";READ_TIMEOUT=" + QString::number(p.readTimeoutSeconds);
  if (p.writeTimeoutSeconds > 0) s += ";WRITE_TIMEOUT=" + QString::number(p.writeTimeoutSeconds);
  return s;
}

Db::Db(QString connectionName)
    : name_(std::move(connectionName)),
      sessionTag_(QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0') +
                  QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0')) {}

namespace {
// Statements that only read (a locking read included) leave nothing to store.
bool onlyReads(const QString& sql) {
  static const QRegularExpression reads(R"(^[\s(]*(SELECT|SHOW|SET|WITH|DO)\b)", QRegularExpression::CaseInsensitiveOption);
  return reads.match(sql).hasMatch();
}
}  // namespace

void Db::noteNumber(const QString& code) {
  if (inTransaction() && firstNumber_.isEmpty()) firstNumber_ = code;
}

void Db::prepareSaveMark() {
  if (markTable_ == 0) {
    markTable_ = isSafeIdentifier(params_.database) && tableExists(*this, params_.database, "save_mark") ? 1 : -1;
    markRow_ = false;
  }
  if (markTable_ < 0 || markRow_) return;
  // Made outside the save, so the save only updates a row of its own: no other connection's save
  // ever waits for it.
  run("INSERT IGNORE INTO " + qualified(params_.database, "save_mark") +
          " (session_tag, save_no, written_at) VALUES (?, ?, NOW())",
      {sessionTag_, saveNo_});
  markRow_ = true;
}

void Db::openSaveMark() {
  marked_ = false;
  if (markTable_ != 1) return;
  ++saveNo_;
  const QString table = qualified(params_.database, "save_mark");
  QSqlQuery q = run("UPDATE " + table + " SET save_no = ?, written_at = NOW() WHERE session_tag = ?", {saveNo_, sessionTag_});
  // The row of a connection idle for days may have been cleared away.
  if (q.numRowsAffected() < 1)
    run("INSERT INTO " + table + " (session_tag, save_no, written_at) VALUES (?, ?, NOW())"
            " ON DUPLICATE KEY UPDATE save_no = VALUES(save_no), written_at = VALUES(written_at)",
        {sessionTag_, saveNo_});
  marked_ = true;
  // The mark is not the save's own writing.
  wrote_ = false;
}

bool Db::saveMarkHolds() {
  const QVariant no =
      scalar("SELECT save_no FROM " + qualified(params_.database, "save_mark") + " WHERE session_tag = ?", {sessionTag_});
  return no.isValid() && no.toLongLong() == saveNo_;
}

Db::CommitOutcome Db::commitOutcome() {
  try {
    const QVariant no = scalar("SELECT save_no FROM " + qualified(params_.database, "save_mark") +
                                   " WHERE session_tag = ? LOCK IN SHARE MODE",
                               {sessionTag_});
    return no.isValid() && no.toLongLong() == saveNo_ ? CommitOutcome::Stored : CommitOutcome::NotStored;
  } catch (const DbError&) {
    return CommitOutcome::InDoubt;
  }
}

Db::~Db() {
  if (g_shared == this) g_shared = nullptr;
  if (t_shared == this) t_shared = nullptr;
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
  params_ = p;
  if (!d.open()) throw makeError(d.lastError());
  opened_ = true;
  lost_ = false;
  transactionDepth_ = 0;
  markTable_ = 0;
  forgetOldSaveMarks();
  startSession();
}

// The rows of connections long closed are of no more use; a schema without the table is left alone.
// They are found by a plain read and deleted by their keys, so the rows of saves in progress (each
// holds its row from its start) are never waited for; the session's own settings follow.
void Db::forgetOldSaveMarks() {
  if (!isSafeIdentifier(params_.database)) return;
  const QString table = qualified(params_.database, "save_mark");
  try {
    run("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", {});
    QStringList old;
    for (QSqlQuery q = run("SELECT session_tag FROM " + table + " WHERE written_at < NOW() - INTERVAL 7 DAY LIMIT 500", {});
         q.next();)
      old << q.value(0).toString();
    if (old.isEmpty()) return;
    QVariantList tags(old.begin(), old.end());
    run("DELETE FROM " + table + " WHERE written_at < NOW() - INTERVAL 7 DAY AND session_tag IN (" +
            QString("?, ").repeated(int(old.size())).chopped(2) + ")",
        tags);
  } catch (const DbError&) {
  }
}

// The session does not depend on the server's defaults: text as utf8mb4, strict values,
// lock waits shorter than the statement time-out, so they end as a retryable error, and
// repeatable reads, whose locking reads also lock the gaps a closing would be written into.
void Db::startSession() {
  QSqlDatabase d = database();
  QSqlQuery(d).exec("SET NAMES utf8mb4");  // the driver may refuse it: its own charset holds then
  for (const QString& sql :
       {QStringLiteral("SET SESSION sql_mode = '") + kSessionSqlMode + "'",
        QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"),
        QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ")}) {
    QSqlQuery q(d);
    if (!q.exec(sql)) throw makeError(q.lastError());
  }
}

void Db::openLike(const Db& other) {
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
  QSqlDatabase d = QSqlDatabase::cloneDatabase(other.name_, name_);
  d.setNumericalPrecisionPolicy(QSql::HighPrecision);
  params_ = other.params_;
  if (!d.open()) throw makeError(d.lastError());
  opened_ = true;
  lost_ = false;
  transactionDepth_ = 0;
  markTable_ = 0;
  startSession();
}

void Db::reconnect() {
  QSqlDatabase d = database();
  d.close();
  transactionDepth_ = 0;
  // A working session waits no longer for its connection than for a statement.
  ConnectParams p = params_;
  if (p.readTimeoutSeconds > 0 && p.readTimeoutSeconds < p.timeoutSeconds) p.timeoutSeconds = p.readTimeoutSeconds;
  d.setDatabaseName(connectionString(p));
  d.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=" + QString::number(p.timeoutSeconds) + ";SQL_ATTR_CONNECTION_TIMEOUT=0");
  const bool ok = d.open();
  d.setDatabaseName(connectionString(params_));
  d.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=" + QString::number(params_.timeoutSeconds) +
                      ";SQL_ATTR_CONNECTION_TIMEOUT=0");
  if (!ok) {
    lost_ = true;
    throw DbError(kServerNotReached, makeError(d.lastError()).code());
  }
  lost_ = false;
  startSession();
  tellDoubtfulSave();
}

void Db::tellDoubtfulSave() {
  if (doubtfulSaveNo_ == 0 || markTable_ != 1) return;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  if (!q.prepare("SELECT save_no FROM " + qualified(params_.database, "save_mark") +
                 " WHERE session_tag = ? LOCK IN SHARE MODE"))
    return;
  q.addBindValue(sessionTag_);
  if (!q.exec()) return;
  const bool stored = q.next() && q.value(0).toLongLong() == doubtfulSaveNo_;
  const QString number = doubtfulNumber_.isEmpty() ? QString() : " (" + doubtfulNumber_ + ")";
  doubtfulSaveNo_ = 0;
  doubtfulNumber_.clear();
  info((stored ? kDoubtfulSaveStored : kDoubtfulSaveNotStored).arg(number));
}

bool Db::isOpen() const {
  return opened_ && !lost_ && QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Db::close() {
  opened_ = false;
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
        // A NUL typed or pasted into a box would cut the stored text short: it is dropped.
        bound << v.toString().remove(QChar(0)).toUtf8();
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

QSqlQuery Db::run(const QString& sql, const QVariantList& params) {
  QVariantList bound;
  const QString text = params.isEmpty() ? sql : textPlaceholders(sql, params, bound);
  for (int attempt = 0;; ++attempt) {
    if (lost_) {
      if (inTransaction()) throw DbError(kConnectionLostInSave, 2006);
      reconnect();
    }
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QElapsedTimer clock;
    clock.start();
    bool ok = q.prepare(text);
    if (ok) {
      for (const QVariant& v : bound) q.addBindValue(v);
      ok = q.exec();
    }
    if (ok) {
      if (inTransaction() && !wrote_ && !onlyReads(text)) wrote_ = true;
      return q;
    }
    const DbError e = makeError(q.lastError());
    if (!e.isConnectionLost()) throw e;
    lost_ = true;
    // The transaction went with the connection: what it wrote is not stored.
    if (inTransaction()) throw DbError(kConnectionLostInSave, e.code());
    // A server that let the statement time out would let a reconnect wait as long again.
    if (timedOut(clock.elapsed())) throw DbError(kServerNotAnswering.arg(params_.readTimeoutSeconds), e.code());
    if (attempt > 0) throw e;
  }
}

QSqlQuery Db::query(const QString& sql, const QVariantList& params) { return run(sql, params); }

QVariant Db::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = query(sql, params);
  if (q.next()) return q.value(0);
  return {};
}

int Db::exec(const QString& sql, const QVariantList& params) {
  refuseOutOfRangeDates(sql, params);
  QSqlQuery q = run(sql, params);
  const int rows = q.numRowsAffected();
  refuseChangedValues();
  return rows;
}

void Db::refuseChangedValues() {
  QSqlQuery w(database());
  w.setForwardOnly(true);
  if (!w.exec("SHOW WARNINGS")) {
    // The statement's outcome is unknown: it fails, and is never repeated.
    const DbError e = makeError(w.lastError());
    if (!e.isConnectionLost()) throw e;
    lost_ = true;
    throw DbError(inTransaction() ? kConnectionLostInSave : e.text(), e.code());
  }
  while (w.next()) {
    const QString level = w.value(0).toString();
    const int code = w.value(1).toInt();
    if (level.compare("Note", Qt::CaseInsensitive) == 0) continue;
    switch (code) {
      case 1048:  // column cannot be null
      case 1261:  // row does not hold data for all columns
      case 1262:  // row truncated
      case 1263:  // NULL made the column's default
      case 1264:  // out of range
      case 1265:  // data truncated
      case 1292:  // incorrect value truncated
      case 1366:  // incorrect value
      case 1406:  // data too long
        throw DbError(w.value(2).toString(), code);
      default:
        break;
    }
  }
}

Db& Db::shared() {
  if (t_shared) return *t_shared;
  if (!g_shared) throw DbError("Connecting to the server failed.. Please Try again.. ");
  return *g_shared;
}
bool Db::hasShared() { return t_shared != nullptr || g_shared != nullptr; }
void Db::setShared(Db* db) { g_shared = db; }

Db::ThreadConnection::ThreadConnection(Db& db) : previous_(t_shared) { t_shared = &db; }
Db::ThreadConnection::~ThreadConnection() { t_shared = previous_; }

Transaction::Transaction(Db& db) : db_(db) {
  if (db_.transactionDepth_ > 0) {
    // Inside a caller's transaction this one is a part of it: the caller's commit stores both.
    nested_ = true;
    ++db_.transactionDepth_;
    messagehold::transactionBegun();
    return;
  }
  // A connection that broke while idle (server restart, idle time-out) is opened again
  // here, before anything of the save is written.
  db_.query("SELECT 1");
  db_.prepareSaveMark();
  QSqlDatabase d = db_.database();
  if (!d.transaction()) throw makeError(d.lastError());
  ++db_.transactionDepth_;
  db_.partRolledBack_ = false;
  db_.wrote_ = false;
  db_.firstNumber_.clear();
  try {
    db_.openSaveMark();
  } catch (const DbError&) {
    --db_.transactionDepth_;
    d.rollback();
    throw;
  }
  messagehold::transactionBegun();
}

Transaction::~Transaction() {
  if (!done_) {
    if (db_.transactionDepth_ > 0) --db_.transactionDepth_;
    // A part given up gives up the whole: the caller's commit then fails instead of storing
    // half a save.
    if (nested_) db_.partRolledBack_ = true;
    else db_.database().rollback();
  }
  // The locks are gone: messages asked for meanwhile show now.
  messagehold::transactionEnded();
}

void Transaction::commit() {
  if (nested_) {
    --db_.transactionDepth_;
    done_ = true;
    return;
  }
  QSqlDatabase d = db_.database();
  if (db_.partRolledBack_) {
    --db_.transactionDepth_;
    done_ = true;
    d.rollback();
    throw DbError(kPartRolledBack);
  }
  const bool marked = db_.marked_;
  if (marked && !db_.wrote_) {
    // Nothing but the mark to store.
    --db_.transactionDepth_;
    done_ = true;
    d.rollback();
    return;
  }
  // A transaction the server ended unseen: what ran after that is not this save.
  if (marked && !db_.saveMarkHolds()) {
    --db_.transactionDepth_;
    done_ = true;
    d.rollback();
    throw DbError(kSaveEndedByServer, 1213);
  }
  QElapsedTimer clock;
  clock.start();
  const bool ok = d.commit();
  if (db_.transactionDepth_ > 0) --db_.transactionDepth_;
  done_ = true;
  if (ok && marked) {
    // Ended under the reading back itself: nothing ran after it, so nothing was stored.
    bool holds = false;
    try {
      holds = db_.saveMarkHolds();
    } catch (const DbError& e) {
      db_.doubtfulSaveNo_ = db_.saveNo_;
      db_.doubtfulNumber_ = db_.firstNumber_;
      throw DbError(kSaveInDoubt, e.code());
    }
    if (!holds) throw DbError(kSaveEndedByServer, 1213);
  }
  if (!ok) {
    const DbError e = makeError(d.lastError());
    d.rollback();
    if (!e.isConnectionLost()) throw e;
    db_.lost_ = true;
    // The commit may have reached the server before its answer was lost.
    if (!db_.wrote_) throw DbError(kConnectionLostInSave, e.code());
    if (!marked) throw DbError(kSaveInDoubt, e.code());
    // A server that stopped answering is asked once it answers again, not now.
    const Db::CommitOutcome outcome = db_.timedOut(clock.elapsed()) ? Db::CommitOutcome::InDoubt : db_.commitOutcome();
    if (outcome == Db::CommitOutcome::InDoubt) {
      db_.doubtfulSaveNo_ = db_.saveNo_;
      db_.doubtfulNumber_ = db_.firstNumber_;
    }
    switch (outcome) {
      case Db::CommitOutcome::Stored:
        info(kStoredThoughConnectionLost.arg(db_.firstNumber_.isEmpty() ? QString() : " (" + db_.firstNumber_ + ")"));
        return;
      case Db::CommitOutcome::NotStored:
        throw DbError(kConnectionLostInSave, e.code());
      case Db::CommitOutcome::InDoubt:
        throw DbError(kSaveInDoubt, e.code());
    }
  }
}

namespace {
std::atomic<long> runsAgainCount{0};
}

bool Transaction::endedUnseen() {
  if (done_ || !db_.marked_ || db_.lost_) return false;
  try {
    return !db_.saveMarkHolds();
  } catch (const DbError&) {
    return false;
  }
}

long Transaction::runsAgain() { return runsAgainCount.load(); }

void Transaction::run(Db& db, const std::function<void(Transaction&)>& work, int attempts) {
  // Inside a caller's transaction the server's rollback took the caller's work too: only the
  // caller can start again from the beginning.
  if (db.inTransaction()) attempts = 1;
  messagehold::Reruns reruns;
  for (int attempt = 1;; ++attempt) {
    reruns.attemptBegins();
    try {
      Transaction t(db);
      try {
        work(t);
      } catch (...) {
        // A statement that ran after the server had ended the transaction unseen failed (a number
        // another workstation took meanwhile, say): the save itself did not.
        if (!t.endedUnseen()) throw;
        throw DbError(kSaveEndedByServer, 1213);
      }
      return;
    } catch (const DbError& e) {
      if (!e.isRetryable() || attempt >= attempts) throw;
    }
    ++runsAgainCount;
    reruns.attemptRunAgain();
    // Saves that collided start again a little apart, so they do not collide again at once.
    QThread::msleep(QRandomGenerator::global()->bounded(5u, 20u) * unsigned(attempt));
  }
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

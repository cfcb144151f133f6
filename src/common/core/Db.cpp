#include "common/core/Db.h"

#include "common/core/BuildStop.h"
#include "common/core/ConnectionFailure.h"
#include "common/core/FreedMemory.h"
#include "common/core/Platform.h"
#include "common/core/ShownRecord.h"

#include <QRandomGenerator>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QScopeGuard>
#include <QStringList>
#include <atomic>

#include <sql.h>
#include <sqlext.h>

namespace circ {

namespace {
Db* g_shared = nullptr;
thread_local Db* t_shared = nullptr;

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
    "The server cannot be reached, so this was not done and nothing of it was stored. Please try again; if this "
    "goes on, ask the administrator to look at the server and the network.   ");
const QString kServerNotAnsweringInSave = QStringLiteral(
    "The server did not answer within %1 seconds, so nothing of this save was stored; please save again. If this "
    "goes on, ask the administrator to look at the server.   ");
const QString kDoubtfulSaveStored = QStringLiteral(
    "The save whose storing was in doubt%1 was stored by the server; there is nothing more to do for it.   ");
const QString kDoubtfulSaveNotStored =
    QStringLiteral("The save whose storing was in doubt%1 was not stored; please save it again.   ");
const QString kDoubtfulSaveUndecided = QStringLiteral(
    "The server cannot yet say whether the save whose storing was in doubt%1 was stored. Please do not save it "
    "again yet: you will be told before your next save.   ");
const QString kMovedToOtherServer = QStringLiteral(
    "The server %1 does not answer, so this workstation now works with the server %2.   ");

namespace {
// The connection broke after the statement was sent, while its answer was awaited (lost during
// the query, lost while reading its answer): the server may have carried it out.
bool mayHaveRun(int code) { return code == 2013 || code == 2055; }
}  // namespace

namespace {
const QString kRowsNotStored = QStringLiteral("The server did not store every row it was sent.   ");
}

QString textPlaceholders(const QString& sql, const QVariantList& params, QVariantList& bound);

namespace {
// A date the program stores lies in the years 1900 to 9999; another one (a slip of the
// keyboard) is refused before a statement that writes could store it as a zero or wrong date.
// Reads may compare with any date.
void refuseOutOfRangeDates(const QString& sql, const QVariantList& params) {
  static const QRegularExpression writes(R"(^\s*(INSERT|REPLACE|UPDATE)\b)", QRegularExpression::CaseInsensitiveOption);
  if (!writes.match(sql).hasMatch()) return;
  for (const QVariant& v : params) {
    if (v.typeId() == QMetaType::QDate) refuseOutOfRangeDate(v.toDate());
    else if (v.typeId() == QMetaType::QDateTime) refuseOutOfRangeDate(v.toDateTime().date());
  }
}
}  // namespace

void refuseOutOfRangeDate(const QDate& d) {
  if (d.isValid() && (d.year() < 1900 || d.year() > 9999))
    throw DbError("The date " + d.toString("dd-MMM-yyyy") + " is not valid: dates lie in the years 1900 to 9999.   ");
}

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
  return DbError::fromServer(errorText(e), code);
}

namespace {
// Why a connection could not be opened, in the program's words whoever opens it.
DbError openError(const QSqlDatabase& d) { return makeError(d.lastError()); }
}  // namespace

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

Db::Db(QString connectionName) : name_(std::move(connectionName)), sessionTag_(newSessionTag()) {
  // Results read on the threads of builds and parallel readings are freed in their threads' heaps.
  static const bool returned = (returnFreedMemoryAsItGoes(), true);
  Q_UNUSED(returned);
}

QString Db::newSessionTag() {
  return QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0') +
         QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
}

namespace {
// Statements that only read (a locking read included) leave nothing to store.
bool onlyReads(const QString& sql) {
  static const QRegularExpression reads(R"(^[\s(]*(SELECT|SHOW|SET|WITH|DO)\b)", QRegularExpression::CaseInsensitiveOption);
  return reads.match(sql).hasMatch();
}

// A statement that stores no value cannot change one on its way in.
bool storesNothing(const QString& sql) {
  static const QRegularExpression re(R"(^\s*(DELETE|DROP|TRUNCATE)\b)", QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// Statements that store values into columns (and so may be refused a value).
bool storesValues(const QString& sql) {
  static const QRegularExpression re(R"(^[\s(]*(INSERT|REPLACE|UPDATE|ALTER)\b|^\s*CREATE\b[\s\S]*\bSELECT\b|)"
                                     R"(^\s*SET\s+STATEMENT\b[\s\S]*\bFOR\s+(INSERT|REPLACE|UPDATE)\b)",
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// Statements whose answer is a result (of no rows, perhaps).
bool givesRows(const QString& sql) {
  static const QRegularExpression re(R"(^[\s(]*(SELECT|WITH|SHOW)\b)", QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// A read that takes row locks.
bool locks(const QString& sql) {
  static const QRegularExpression locking(R"(\bFOR\s+(UPDATE|SHARE)\b|\bLOCK\s+IN\s+SHARE\s+MODE\b)",
                                          QRegularExpression::CaseInsensitiveOption);
  return locking.match(sql).hasMatch();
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
  // ever waits for it. Made again harmlessly when its answer was lost.
  const bool wasRepeatable = std::exchange(repeatable_, true);
  const auto restore = qScopeGuard([&] { repeatable_ = wasRepeatable; });
  run("INSERT IGNORE INTO " + qualified(params_.database, "save_mark") +
          " (session_tag, save_no, written_at) VALUES (?, ?, NOW())",
      {sessionTag_, saveNo_});
  markRow_ = true;
}

void Db::openSaveMark() {
  markDue_ = false;
  ++saveNo_;
  const QString table = qualified(params_.database, "save_mark");
  QSqlQuery q = run("UPDATE " + table + " SET save_no = ?, written_at = NOW() WHERE session_tag = ?",
                    {saveNo_, sessionTag_}, &markWrite_);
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
  QSqlQuery q = run("SELECT save_no FROM " + qualified(params_.database, "save_mark") + " WHERE session_tag = ?",
                    {sessionTag_}, &markRead_);
  const bool holds = q.next() && q.value(0).toLongLong() == saveNo_;
  q.finish();
  return holds;
}

void Db::dropKeptStatements() {
  for (KeptStatement* k : {&markWrite_, &markRead_, &warnings_}) *k = KeptStatement{};
  kept_.clear();
}

bool Db::cutOffFromCluster() {
  QSqlQuery q(database());
  return q.exec("SHOW STATUS LIKE 'wsrep_ready'") && q.next() &&
         q.value(1).toString().compare("OFF", Qt::CaseInsensitive) == 0;
}

DbError Db::nodeRefusal(const DbError& e) {
  // A node answers "not yet prepared" alike while it still joins its cluster and once it has lost
  // the others; its cluster's status tells them apart: a joining node is in the primary component.
  if (e.refusal() != DbError::Refusal::NodeNotReady) return e;
  QSqlQuery q(database());
  if (!q.exec("SHOW STATUS LIKE 'wsrep_cluster_status'") || !q.next()) return e;
  const QString status = q.value(1).toString().trimmed();
  if (status.isEmpty() || status.compare("Primary", Qt::CaseInsensitive) == 0) return e;
  return DbError::nodeCutOff(e.serverText(), e.code());
}

bool Db::giveBackKeptStatements() {
  const bool any = keptBound_ > 0 || !kept_.isEmpty();
  for (auto k = kept_.begin(); k != kept_.end();) {
    if ((*k)->busy) ++k;
    else k = kept_.erase(k);
  }
  keptBound_ /= 2;
  return any;
}

Db::CommitOutcome Db::askMark(const QString& tag, qint64 saveNo) {
  // The row is read by the save's own tag bound as text, as every statement binds it; a locking
  // read outside a transaction, so nothing of it is held afterwards.
  const bool wasSettling = std::exchange(settling_, true);
  const auto restore = qScopeGuard([&] { settling_ = wasSettling; });
  // A node of a cluster first applies what the cluster passed it before the read: a commit the
  // node it came from passed on just before it failed is then found.
  const QString causal =
      params_.otherServers.isEmpty() ? QString() : QStringLiteral("SET STATEMENT wsrep_sync_wait = 1 FOR ");
  try {
    const QVariant no = scalar(causal + "SELECT save_no FROM " + qualified(params_.database, "save_mark") +
                                   " WHERE session_tag = ? LOCK IN SHARE MODE",
                               {tag});
    return no.isValid() && no.toLongLong() == saveNo ? CommitOutcome::Stored : CommitOutcome::NotStored;
  } catch (const DbError&) {
    return CommitOutcome::InDoubt;
  }
}

Db::CommitOutcome Db::commitOutcome() { return askMark(sessionTag_, saveNo_); }

void Db::leaveInDoubt() {
  doubts_.push_back({sessionTag_, saveNo_, firstNumber_, false});
  // Saves from now on mark a row of their own: the doubtful save's row keeps its answer.
  sessionTag_ = newSessionTag();
  markRow_ = false;
}

void Db::settleDoubt() {
  if (doubts_.empty() || settling_ || inTransaction()) return;
  for (auto d = doubts_.begin(); d != doubts_.end();) {
    const CommitOutcome outcome = askMark(d->tag, d->saveNo);
    const QString number = d->number.isEmpty() ? QString() : " (" + d->number + ")";
    if (outcome == CommitOutcome::InDoubt) {
      // The row is still held (its transaction not yet ended on the server) or the server did not
      // answer: said once, asked again before the next save.
      if (!std::exchange(d->undecidedTold, true)) info(kDoubtfulSaveUndecided.arg(number) + takeMoveNotice());
      ++d;
      continue;
    }
    info((outcome == CommitOutcome::Stored ? kDoubtfulSaveStored : kDoubtfulSaveNotStored).arg(number) +
         takeMoveNotice());
    d = doubts_.erase(d);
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
  dropKeptStatements();
  transactionDepth_ = 0;
  if (!d.open()) {
    const DbError e = openError(d);
    if (p.otherServers.isEmpty() || !e.isConnectionLost()) throw e;
    // Another node of the cluster takes the workstation; its own is tried last.
    avoidOwn_ = true;
    reconnect();
  }
  opened_ = true;
  lost_ = false;
  markTable_ = 0;
  forgetOldSaveMarks();
  startSession();
}

// The rows of connections long closed are of no more use; a schema without the table is left alone.
// They are found by a plain read and deleted by their keys, so the rows of saves in progress (each
// holds its row while it runs) are never waited for: not even the row of a connection idle for
// days that has just begun a save, whose stored row is still old; that one is passed over. The
// session's own settings follow.
void Db::forgetOldSaveMarks() {
  if (!isSafeIdentifier(params_.database)) return;
  const QString table = qualified(params_.database, "save_mark");
  const QString old = " WHERE written_at < NOW() - INTERVAL 7 DAY";
  QSqlDatabase d = database();
  try {
    run("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", {});
    QVariantList tags;
    for (QSqlQuery q = run("SELECT session_tag FROM " + table + old + " LIMIT 500", {}); q.next();)
      tags << q.value(0).toString();
    if (tags.isEmpty()) return;
    const QString listed = " AND session_tag IN (" + QString("?, ").repeated(int(tags.size())).chopped(2) + ")";
    if (!d.transaction()) return;
    QVariantList free;
    for (QSqlQuery q = run("SELECT session_tag FROM " + table + old + listed + " FOR UPDATE SKIP LOCKED", tags);
         q.next();)
      free << q.value(0).toString();
    if (!free.isEmpty())
      run("DELETE FROM " + table + old + " AND session_tag IN (" + QString("?, ").repeated(int(free.size())).chopped(2) +
              ")",
          free);
    d.commit();
  } catch (const DbError&) {
    d.rollback();
  }
}

// The session does not depend on the server's defaults: text as utf8mb4, strict values,
// lock waits shorter than the statement time-out, so they end as a retryable error, repeatable
// reads, whose locking reads also lock the gaps a closing would be written into, and a bound on
// how long a transaction of the session may sit idle (a workstation gone silent mid-save).
void Db::startSession() {
  strict_ = false;
  QSqlDatabase d = database();
  QSqlQuery(d).exec("SET NAMES utf8mb4");  // the driver may refuse it: its own charset holds then
  QStringList settings{QStringLiteral("SET SESSION sql_mode = '") + kSessionSqlMode + "'",
                       QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"),
                       QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ")};
  if (params_.idleTransactionSeconds > 0)
    settings << "SET SESSION idle_transaction_timeout = " + QString::number(params_.idleTransactionSeconds);
  for (const QString& sql : settings) {
    QSqlQuery q(d);
    if (!q.exec(sql)) throw makeError(q.lastError());
  }
  strict_ = true;
  // The check of a write's warnings, ready before the session's first write; at the server's limit
  // of prepared statements the first write prepares it (and is refused when it cannot).
  try {
    readyWarnings();
  } catch (const DbError&) {
  }
}

void Db::openLike(const Db& other) {
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
  QSqlDatabase d = QSqlDatabase::cloneDatabase(other.name_, name_);
  d.setNumericalPrecisionPolicy(QSql::HighPrecision);
  params_ = other.params_;
  dropKeptStatements();
  if (!d.open()) throw openError(d);
  opened_ = true;
  lost_ = false;
  transactionDepth_ = 0;
  markTable_ = 0;
  startSession();
}

void Db::reconnect() {
  dropKeptStatements();
  QSqlDatabase d = database();
  d.close();
  transactionDepth_ = 0;
  // The connection's own server first (last, when it refused work as not ready), then the
  // cluster's other nodes in turn.
  QList<OtherServer> servers{{params_.server, params_.port, params_.user, params_.password}};
  servers += params_.otherServers;
  QList<int> order;
  for (int i = avoidOwn_ ? 1 : 0; i < servers.size(); ++i) order << i;
  if (avoidOwn_) order << 0;
  avoidOwn_ = false;
  const auto on = [&](const OtherServer& s, int timeoutSeconds) {
    ConnectParams p = params_;
    p.server = s.server;
    p.port = s.port;
    p.user = s.user;
    p.password = s.password;
    p.timeoutSeconds = timeoutSeconds;
    d.setDatabaseName(connectionString(p));
    d.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=" + QString::number(timeoutSeconds) + ";SQL_ATTR_CONNECTION_TIMEOUT=0");
  };
  // A working session waits no longer for its connection than for a statement; with other nodes
  // to go to, a node that does not take the connection within seconds is left for the next.
  int wait = params_.timeoutSeconds;
  if (params_.readTimeoutSeconds > 0 && params_.readTimeoutSeconds < wait) wait = params_.readTimeoutSeconds;
  if (servers.size() > 1) wait = std::min(wait, kNodeConnectSeconds);
  int chosen = -1;
  for (const int i : order) {
    on(servers[i], wait);
    if (d.open()) {
      chosen = i;
      break;
    }
  }
  if (chosen < 0) {
    const DbError last = openError(d);
    on(servers[0], params_.timeoutSeconds);
    lost_ = true;
    // A full server answered: it is named as the cause, not as a server out of reach.
    if (refusedByServer(last)) throw last;
    throw DbError::serverNotReached(last.serverText(), last.code());
  }
  if (chosen > 0) {
    const QString from = serverName();
    const OtherServer& to = servers[chosen];
    params_.server = to.server;
    params_.port = to.port;
    params_.user = to.user;
    params_.password = to.password;
    // The nodes after the one taken come next, the one left last.
    params_.otherServers = servers.mid(chosen + 1) + servers.mid(0, chosen);
    moveNotice_ = kMovedToOtherServer.arg(from, serverName());
  }
  on(servers[chosen], params_.timeoutSeconds);
  lost_ = false;
  startSession();
  // A build interrupts its statements by the connection's id, which the new session changed.
  if (control_) control_->attach(*this);
}

QString Db::serverName() const {
  return params_.port > 0 ? params_.server + ":" + QString::number(params_.port) : params_.server;
}

void Db::tellMove() {
  if (!moveNotice_.isEmpty()) info(takeMoveNotice());
}

bool Db::isOpen() const {
  return opened_ && !lost_ && QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Db::close() {
  opened_ = false;
  dropKeptStatements();
  if (QSqlDatabase::contains(name_)) {
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    d.close();
  }
}

void Db::noteShownChecked(const QString& table) {
  if (inTransaction()) shownChecked_.insert(table.toLower());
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

namespace {
// Statements a save or a reading runs again and again: kept prepared. Set-up, session and
// schema statements run once or change what a prepared statement would rest on.
bool keepable(const QString& sql) {
  static const QRegularExpression re(R"(^[\s(]*(SELECT|INSERT|UPDATE|DELETE|REPLACE|WITH)\b)",
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// The server could not use a kept statement as it was prepared (a table it reads was altered
// meanwhile and preparing again gave up): nothing ran, so a statement prepared afresh is run.
constexpr int kPrepareAgain = 1615;

// A statement written in blocks points at its caller's buffers: it is left pointing at none.
bool unbindBlocks(void* handle) {
  return SQL_SUCCEEDED(SQLFreeStmt(handle, SQL_RESET_PARAMS)) &&
         SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0)) &&
         SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0)) &&
         SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0));
}
}  // namespace

std::shared_ptr<Db::KeptStatement> Db::keptFor(const QString& text) {
  if (!keepable(text)) return nullptr;
  const auto it = kept_.constFind(text);
  if (it != kept_.constEnd()) {
    if ((*it)->busy) return nullptr;
    (*it)->used = ++keptUses_;
    return *it;
  }
  if (keptBound_ <= 0) return nullptr;
  while (kept_.size() >= keptBound_) {
    auto oldest = kept_.end();
    for (auto i = kept_.begin(); i != kept_.end(); ++i)
      if (!(*i)->busy && (oldest == kept_.end() || (*i)->used < (*oldest)->used)) oldest = i;
    if (oldest == kept_.end()) return nullptr;
    kept_.erase(oldest);
  }
  auto k = std::make_shared<KeptStatement>();
  k->used = ++keptUses_;
  kept_.insert(text, k);
  return k;
}

QSqlQuery Db::run(const QString& sql, const QVariantList& params, KeptStatement* kept,
                  std::shared_ptr<KeptStatement>* lent) {
  QVariantList bound;
  const QString text = params.isEmpty() ? sql : textPlaceholders(sql, params, bound);
  if (control_) control_->stopIfAsked();
  const bool reads = onlyReads(text);
  if (!reads && shownwrites::watching()) shownwrites::noteStatement(*this, sql);
  // The session's mode may no longer be the strict one: changed values are asked about again.
  if (text.contains(QLatin1String("sql_mode"), Qt::CaseInsensitive)) strict_ = false;
  if (markDue_ && inTransaction() && !(reads && !locks(text))) openSaveMark();
  bool keep = lent != nullptr && bound.size() <= kMostKeptValues;
  bool limitMet = false;
  for (int attempt = 0;; ++attempt) {
    if (lost_) {
      if (inTransaction()) throw DbError(kConnectionLostInSave, 2006);
      reconnect();
    }
    // A save left in doubt is told about at the first statement the server answers again (later
    // ones leave it to the next save's start, when the server could not yet say).
    if (!doubts_.empty() && !settling_ && !inTransaction() && !doubts_.front().undecidedTold) {
      settleDoubt();
      if (lost_) continue;
    }
    if (!settling_ && !inTransaction()) tellMove();
    // The check of a write's warnings is ready before the write (the session prepares it; here only
    // when the server's limit refused it then): prepared afterwards, a refusal of it would leave the
    // write's outcome unknown.
    if (!reads && !warnings_.prepared) readyWarnings();
    // Looked up after any reconnect: the connection's kept statements went with the old one.
    const std::shared_ptr<KeptStatement> held = !kept && keep ? keptFor(text) : nullptr;
    KeptStatement fresh;
    KeptStatement* chosen = kept ? kept : held.get();
    KeptStatement& s = chosen ? *chosen : fresh;
    if (!s.prepared) {
      s.query = QSqlQuery(database());
      s.query.setForwardOnly(true);
      s.query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    QSqlQuery& q = s.query;
    QElapsedTimer clock;
    clock.start();
    const bool wasPrepared = s.prepared;
    checkedWrite_ = !reads;
    bool ok = s.prepared || q.prepare(text);
    if (ok) {
      s.prepared = chosen != nullptr;
      for (int i = 0; i < bound.size(); ++i) q.bindValue(i, bound.at(i));
      ok = q.exec();
    }
    if (ok) {
      if (inTransaction() && !wrote_ && !reads) wrote_ = true;
      if (held) {
        held->busy = true;
        *lent = held;
      }
      return q;
    }
    s.prepared = false;
    DbError e = nodeRefusal(makeError(q.lastError()));
    // A lock wait that ended on a node of a cluster may be the node's own doing: cut off from the
    // others, it keeps the locks of the saves it could not pass on, and its workstations wait for
    // them. Such a node is left for another.
    if (e.code() == 1205 && !params_.otherServers.isEmpty() && cutOffFromCluster())
      e = DbError::nodeCutOff(e.serverText(), DbError::kNodeNotReady);
    if (held) kept_.remove(text);
    if (wasPrepared && e.code() == kPrepareAgain && attempt == 0) {
      keep = false;
      continue;
    }
    // Nothing ran: the statement goes again once this connection gave its kept ones back.
    if (e.isStatementLimit() && !limitMet) {
      limitMet = true;
      if (giveBackKeptStatements()) continue;
    }
    // A node that is not ready for work (cut off from the rest of its cluster) is left for another.
    if (e.isNodeNotReady() && !params_.otherServers.isEmpty()) avoidOwn_ = true;
    else if (!e.isConnectionLost()) throw e;
    lost_ = true;
    const bool unanswered = timedOut(clock.elapsed());
    // The transaction went with the connection (or is left with the node): what it wrote is not
    // stored. A statement the driver gave up waiting for is told as such, not as a connection lost.
    if (inTransaction()) throw e.isNodeNotReady() ? e : lostInSave(unanswered, e.code());
    // A server that let the statement time out would let a reconnect wait as long again.
    if (unanswered) throw DbError(kServerNotAnswering.arg(params_.readTimeoutSeconds), e.code());
    // A write whose answer was lost on its way back may have been carried out and committed on
    // its own: run again it could be stored twice. Only a reading, a write that can be repeated, or
    // a statement the connection could not even send (found closed) is repeated.
    if (!reads && !repeatable_ && mayHaveRun(e.code())) throw DbError(kSaveInDoubt, e.code());
    if (attempt > 0) throw e;
  }
}

namespace {
// A kept statement lent to a reading is free again once the reading has what it needs.
struct Lent {
  std::shared_ptr<void> statement;
  bool* busy = nullptr;
  ~Lent() {
    if (busy) *busy = false;
  }
};

}  // namespace

QSqlQuery Db::query(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(sql, params);
  if (mayHaveBeenRefused(sql, q)) refuseChangedValues();
  return q;
}

QVariant Db::scalar(const QString& sql, const QVariantList& params) {
  std::shared_ptr<KeptStatement> kept;
  QSqlQuery q = run(sql, params, nullptr, &kept);
  const Lent lent{kept, kept ? &kept->busy : nullptr};
  if (mayHaveBeenRefused(sql, q)) refuseChangedValues();
  QVariant v;
  if (q.next()) v = q.value(0);
  q.finish();
  return v;
}

QList<QVariantList> Db::rows(const QString& sql, const QVariantList& params) {
  std::shared_ptr<KeptStatement> kept;
  QSqlQuery q = run(sql, params, nullptr, &kept);
  const Lent lent{kept, kept ? &kept->busy : nullptr};
  if (mayHaveBeenRefused(sql, q)) refuseChangedValues();
  QList<QVariantList> out;
  const int columns = q.record().count();
  while (q.next()) {
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) row << q.value(i);
    out << row;
  }
  q.finish();
  return out;
}

int Db::exec(const QString& sql, const QVariantList& params) {
  refuseOutOfRangeDates(sql, params);
  std::shared_ptr<KeptStatement> kept;
  QSqlQuery q = run(sql, params, nullptr, &kept);
  const Lent lent{kept, kept ? &kept->busy : nullptr};
  if (mayHaveBeenRefused(sql, q)) refuseChangedValues();
  return q.numRowsAffected();
}

DbError Db::lostInSave(bool unanswered, int code) const {
  return unanswered ? DbError(kServerNotAnsweringInSave.arg(params_.readTimeoutSeconds), code)
                    : DbError(kConnectionLostInSave, code);
}

void Db::execBlocks(const QString& sql, const std::function<qsizetype(void*)>& runBlock) {
  if (control_) control_->stopIfAsked();
  if (lost_) {
    if (inTransaction()) throw DbError(kConnectionLostInSave, 2006);
    reconnect();
  }
  if (shownwrites::watching() && !onlyReads(sql)) shownwrites::noteStatement(*this, sql);
  // A bulk write is a write of the save like any other: the save's mark comes first.
  if (markDue_ && inTransaction() && !onlyReads(sql)) openSaveMark();
  // A block that finds the connection gone ends the statement as exec would end it; blocks
  // already written are never sent again.
  QElapsedTimer clock;
  auto fail = [&](const DbError& refused) {
    const DbError e = nodeRefusal(refused);
    // A node not ready (or cut off from its cluster) is left for another, as a statement leaves it.
    if (e.isNodeNotReady() && !params_.otherServers.isEmpty()) {
      avoidOwn_ = true;
      lost_ = true;
    }
    if (!e.isConnectionLost()) throw e;
    lost_ = true;
    const bool unanswered = timedOut(clock.elapsed());
    if (inTransaction()) throw lostInSave(unanswered, e.code());
    throw unanswered ? DbError(kServerNotAnswering.arg(params_.readTimeoutSeconds), e.code()) : e;
  };
  // Kept prepared as exec keeps its statements; the blocks' bindings point into the caller's
  // buffers, so they are undone before the statement is left for its next use.
  const std::shared_ptr<KeptStatement> held = keptFor(sql);
  KeptStatement fresh;
  KeptStatement& s = held ? *held : fresh;
  if (!s.prepared) {
    if (!warnings_.prepared) readyWarnings();
    for (bool again = true;; again = false) {
      s.query = QSqlQuery(database());
      s.query.setForwardOnly(true);
      if (s.query.prepare(sql)) break;
      const DbError e = makeError(s.query.lastError());
      if (held) kept_.remove(sql);
      // Nothing ran: prepared again once this connection gave its kept statements back.
      if (again && e.isStatementLimit() && giveBackKeptStatements()) continue;
      fail(e);
      throw e;
    }
    s.prepared = held != nullptr;
  }
  const QVariant h = s.query.result()->handle();
  if (!h.isValid() || !h.constData()) {
    if (held) kept_.remove(sql);
    throw DbError("The connection gives no statement handle for block writing.");
  }
  void* handle = *static_cast<void* const*>(h.constData());
  s.busy = true;
  bool done = false;
  const auto leave = qScopeGuard([&] {
    s.busy = false;
    if (!held) return;
    if (done && unbindBlocks(handle)) return;
    kept_.remove(sql);
  });
  if (inTransaction() && !onlyReads(sql)) wrote_ = true;
  checkedWrite_ = !onlyReads(sql);
  const bool check = mayChangeValues(sql);
  for (;;) {
    qsizetype sent = 0;
    clock.start();
    try {
      sent = runBlock(handle);
    } catch (const DbError& e) {
      fail(e);
    }
    if (sent <= 0) break;
    if (check) {
      refuseChangedValues();
      continue;
    }
    // A block the server refused (a warning's SQLSTATE: see mayHaveBeenRefused) is answered as
    // done with fewer rows stored than sent: the server is asked why.
    SQLLEN stored = -1;
    if (SQL_SUCCEEDED(SQLRowCount(handle, &stored)) && stored >= sent) continue;
    refuseChangedValues();
    throw DbError(kRowsNotStored);
  }
  done = true;
}

bool Db::mayHaveBeenRefused(const QString& sql, const QSqlQuery& q) const {
  // The driver reports a refusal whose SQLSTATE is of the warning class (01000 "Data truncated":
  // text that is no number, into a number column) as done: nothing stored, no error. A reading
  // that gave no result, or a statement that stores values and touched no row, is asked about; a
  // statement that touched rows was carried out.
  if (givesRows(sql)) return !q.isSelect();
  if (storesNothing(sql)) return false;
  if (storesValues(sql) && q.numRowsAffected() <= 0) return true;
  return mayChangeValues(sql) && (storesValues(sql) || !onlyReads(sql));
}

bool Db::mayChangeValues(const QString& sql) const {
  static const QRegularExpression lax(R"(\bIGNORE\b|\bLOAD\s+DATA\b)", QRegularExpression::CaseInsensitiveOption);
  return !strict_ || lax.match(sql).hasMatch();
}

void Db::readyWarnings() {
  KeptStatement& w = warnings_;
  for (bool again = true; !w.prepared; again = false) {
    w.query = QSqlQuery(database());
    w.query.setForwardOnly(true);
    if ((w.prepared = w.query.prepare("SHOW WARNINGS"))) return;
    const DbError e = makeError(w.query.lastError());
    w = KeptStatement{};
    if (!e.isStatementLimit()) return;  // the statement itself meets any other fault
    if (!again || !giveBackKeptStatements()) throw e;
  }
}

void Db::refuseChangedValues() {
  KeptStatement& w = warnings_;
  if (!w.prepared) {
    w.query = QSqlQuery(database());
    w.query.setForwardOnly(true);
    w.prepared = w.query.prepare("SHOW WARNINGS");
  }
  QElapsedTimer clock;
  clock.start();
  if (!w.prepared || !w.query.exec()) {
    // The statement's outcome is unknown: it fails, and is never repeated.
    const DbError e = makeError(w.query.lastError());
    w = KeptStatement{};
    if (!e.isConnectionLost()) throw e;
    lost_ = true;
    if (inTransaction()) throw lostInSave(timedOut(clock.elapsed()), e.code());
    // A write outside a save was carried out (and committed) before its check was lost.
    throw checkedWrite_ ? DbError(kSaveInDoubt, e.code()) : e;
  }
  QSqlQuery& q = w.query;
  const auto done = qScopeGuard([&] { q.finish(); });
  while (q.next()) {
    const QString level = q.value(0).toString();
    const int code = q.value(1).toInt();
    if (level.compare("Note", Qt::CaseInsensitive) == 0) continue;
    // The statement was refused, whatever the driver made of it.
    if (level.compare("Error", Qt::CaseInsensitive) == 0) throw DbError::fromServer(q.value(2).toString(), code);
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
        // Taken changed: inside a save the save is given up, so nothing of it is stored; a write
        // outside one was stored as the server changed it, which its own words say.
        if (!inTransaction()) throw DbError(q.value(2).toString(), code);
        throw DbError::fromServer(q.value(2).toString(), code);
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
  // here, before anything of the save is written: beginning the transaction is the first word
  // to the server, and finds it out.
  if (db_.lost_) db_.reconnect();
  db_.prepareSaveMark();
  // What became of a save left in doubt is told before the next save begins.
  db_.settleDoubt();
  if (db_.lost_) db_.reconnect();
  QSqlDatabase d = db_.database();
  if (!d.transaction()) {
    const DbError e = db_.nodeRefusal(makeError(d.lastError()));
    if (!e.isConnectionLost()) throw e;
    db_.lost_ = true;
    db_.reconnect();
    d = db_.database();
    if (!d.transaction()) throw db_.nodeRefusal(makeError(d.lastError()));
  }
  db_.tellMove();
  ++db_.transactionDepth_;
  db_.shownChecked_.clear();
  db_.partRolledBack_ = false;
  db_.wrote_ = false;
  db_.firstNumber_.clear();
  db_.marked_ = false;
  db_.markDue_ = db_.markTable_ == 1;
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
  // A build stopped before its commit rolls back; one stopped during it learns the outcome first.
  const BuildControl::CommitGuard guard(db_.control_, db_.wrote_);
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
      db_.leaveInDoubt();
      throw DbError(kSaveInDoubt, e.code());
    }
    if (!holds) throw DbError(kSaveEndedByServer, 1213);
  }
  if (!ok) {
    const DbError e = db_.nodeRefusal(makeError(d.lastError()));
    d.rollback();
    // A node that lost the rest of its cluster (or is not ready) refused the commit and rolled it
    // back: with other nodes listed, the save goes to one of them. But the node may have passed
    // the commit on to the others just before it lost them, and they store it: the node the save
    // goes to is asked first, so that a stored save is never run again.
    if (e.isNodeNotReady() && !db_.params_.otherServers.isEmpty()) {
      db_.lost_ = true;
      db_.avoidOwn_ = true;
      settleRefusedCommit(e, marked);
      return;
    }
    if (!e.isConnectionLost()) throw e;
    db_.lost_ = true;
    const bool unanswered = db_.timedOut(clock.elapsed());
    // Nothing of the save's own was written: nothing was stored, whatever became of the commit.
    if (!db_.wrote_) throw db_.lostInSave(unanswered, e.code());
    // The commit may have reached the server before its answer was lost.
    if (!marked) throw DbError(kSaveInDoubt, e.code());
    // A server that stopped answering is asked once it answers again, not now.
    const Db::CommitOutcome outcome = unanswered ? Db::CommitOutcome::InDoubt : db_.commitOutcome();
    if (outcome == Db::CommitOutcome::InDoubt) db_.leaveInDoubt();
    switch (outcome) {
      case Db::CommitOutcome::Stored:
        tellStoredThoughLost();
        return;
      case Db::CommitOutcome::NotStored:
        throw DbError(kConnectionLostInSave + db_.takeMoveNotice(), e.code());
      case Db::CommitOutcome::InDoubt:
        throw DbError(kSaveInDoubt, e.code());
    }
  }
}

void Transaction::tellStoredThoughLost() {
  info(kStoredThoughConnectionLost.arg(db_.firstNumber_.isEmpty() ? QString() : " (" + db_.firstNumber_ + ")") +
       db_.takeMoveNotice());
}

void Transaction::settleRefusedCommit(const DbError& refusal, bool marked) {
  // Nothing of the save's own was written: there is nothing that could be stored twice.
  if (!db_.wrote_) {
    notStored_ = true;
    throw refusal;
  }
  // Without the save's mark no node can say what became of it.
  if (!marked) throw DbError(kSaveInDoubt, refusal.code());
  Db::CommitOutcome outcome = Db::CommitOutcome::InDoubt;
  try {
    const QString refusing = db_.serverName();
    db_.reconnect();
    // Only another node can say: the refusing node knows only that it rolled the save back.
    if (db_.serverName() != refusing) outcome = db_.commitOutcome();
  } catch (const DbError&) {
  }
  switch (outcome) {
    case Db::CommitOutcome::Stored:
      tellStoredThoughLost();
      return;
    case Db::CommitOutcome::NotStored:
      notStored_ = true;
      throw refusal;
    case Db::CommitOutcome::InDoubt:
      db_.leaveInDoubt();
      throw DbError(kSaveInDoubt, refusal.code());
  }
}

namespace {
std::atomic<long> runsAgainCount{0};
// The tries at least, on a connection that knows other nodes of its cluster: with a unit's
// workstations spread over three nodes, a try of a busy series collides about every other time.
constexpr int kClusterAttempts = 32;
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
  // On a cluster the saves of one number series on several nodes collide at commit far more often
  // than on one server, and keep colliding while the others save: they are given more tries.
  else if (!db.params_.otherServers.isEmpty()) attempts = std::max(attempts, kClusterAttempts);
  messagehold::Reruns reruns;
  for (int attempt = 1;; ++attempt) {
    reruns.attemptBegins();
    // The connection went (or its node refused work) before the commit was sent: nothing of the
    // save was stored, and with the cluster's other nodes listed the next try goes to one of them.
    bool elsewhere = false;
    try {
      Transaction t(db);
      try {
        work(t);
      } catch (...) {
        // A refused commit that the next node said it does not hold is run again there too.
        elsewhere = t.notStored_ || (!t.committed() && db.lost_ && !db.params_.otherServers.isEmpty());
        // A statement that ran after the server had ended the transaction unseen failed (a number
        // another workstation took meanwhile, say): the save itself did not.
        if (elsewhere || !t.endedUnseen()) throw;
        throw DbError(kSaveEndedByServer, 1213);
      }
      return;
    } catch (const DbError& e) {
      // The error says whether running again may succeed; after the last try its words are the
      // program's (DbError::fromServer).
      if ((!e.isRetryable() && !elsewhere) || attempt >= attempts) throw;
    }
    ++runsAgainCount;
    reruns.attemptRunAgain();
    // Saves that collided start again apart, at a time drawn at random under a bound that doubles
    // with each try (10 ms, 20 ms, ... 640 ms): saves that keep colliding, as the saves of one
    // number series on several nodes of a cluster do, spread further apart each time.
    const unsigned bound = 10u << std::min(attempt - 1, 6);
    QThread::msleep(QRandomGenerator::global()->bounded(bound / 2, bound + 1));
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

// The refusals a site's server gives, each kind in the program's own words: what was stored
// (nothing), why, and who can act. One table; DbError::fromServer, the connection's failures
// (ConnectionFailure.h) and the checks of a lost connection read it.
#include <QLatin1String>
#include <algorithm>
#include <array>

#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"

namespace circ {

const QString kSaveRowsBusy = QStringLiteral(
    "Other workstations kept the records of this save busy, so nothing of it was stored; please save again.   ");
const QString kSaveMetSameKey = QStringLiteral(
    "Another workstation stored the same record at the same moment, so nothing of this save was stored; please "
    "save again.   ");
const QString kServerNotReady = QStringLiteral(
    "The server is not yet ready for work, so nothing was stored; please try again in a moment.   ");
const QString kServerDiskFull = QStringLiteral(
    "The server's disk is full, so the server could not do this and stored nothing of it. Please tell the "
    "administrator that the server has no room left; once there is room, do it again.   ");
const QString kServerTableFull = QStringLiteral(
    "The server has no room left in a table (named below), so it could not do this and stored nothing of it. "
    "Please tell the administrator that the server's disk or the table's space is full; once there is room, do it "
    "again.   ");
const QString kServerStatementLimit = QStringLiteral(
    "The server holds as many prepared statements as it allows all workstations together, so it could not do "
    "this and stored nothing of it. Please try again in a moment; if this goes on, tell the administrator to raise "
    "the server's max_prepared_stmt_count.   ");
const QString kServerReadOnly = QStringLiteral(
    "The server takes no changes at the moment (it is set to read only), so nothing of this was stored. Please "
    "tell the administrator; once the server takes changes again, do it again.   ");
const QString kServerCutOff = QStringLiteral(
    "The server has lost touch with the other servers of its cluster, so nothing of this was stored. Please try "
    "again in a moment; if this goes on, tell the administrator that the server is cut off from its cluster.   ");
const QString kConnectionLost = QStringLiteral(
    "The connection to the server was lost, so this was not done and nothing of it was stored. Please try again; "
    "if this goes on, ask the administrator to look at the server and the network.   ");
const QString kValueRefused = QStringLiteral(
    "The server refused a value that its field cannot hold (named below), so nothing of this was stored. Please "
    "correct the value and save again.   ");
const QString kOlderSchema = QStringLiteral(
    "The database lacks a schema, table or column this program needs (named below: the database is of an older "
    "version or not set up), so this was not done and nothing of it was stored. Please tell the administrator to "
    "bring the database up to date with circulation-setup.   ");
const QString kServerSaid = QStringLiteral("\r\n\r\nThe server said: ");

namespace {

const QString kServerFull = QStringLiteral(
    "The server refused the connection: it has as many connections open as it allows. Close a window that is "
    "working, or ask the administrator to allow the server more connections.   ");
const QString kUserFull = QStringLiteral(
    "The server refused the connection: this user has as many connections open as the server allows it. Ask the "
    "administrator to allow the user more connections.   ");
const QString kLoginRefused = QStringLiteral(
    "The server refused the connection: it does not accept the configured user name or password.   ");

using Refusal = DbError::Refusal;

struct RefusalClass {
  Refusal refusal;
  // The server's error numbers of the kind (none: any number), and words of which its text holds
  // one (none: any text). A kind named by words is found whatever number the server gave it.
  std::array<int, 14> codes;
  std::array<const char*, 3> marks;
  const QString* words;
  // The administrator acts on the server's own words (which table, which file, which value).
  bool showServerText;
};

// In order: the first that matches names the kind.
const RefusalClass kClasses[] = {
    // Errno 28 comes inside many numbers (writing a temporary file, a storage engine's error).
    {Refusal::DiskFull, {}, {"No space left on device", "Errcode: 28", "errno: 28"}, &kServerDiskFull, true},
    {Refusal::DiskFull, {1021}, {}, &kServerDiskFull, true},  // disk full (Aria, MyISAM)
    // A node that lost the primary component refuses a commit, or a fragment of a long transaction.
    {Refusal::NodeCutOff, {}, {"Primary Component", "streaming replication fragment"}, &kServerCutOff, true},
    {Refusal::NodeNotReady, {DbError::kNodeNotReady}, {"WSREP"}, &kServerNotReady, false},
    {Refusal::RowsBusy, {1213, 1205}, {}, &kSaveRowsBusy, false},  // deadlock (or a cluster's conflict), lock wait
    {Refusal::SameKey, {1062, 1586}, {}, &kSaveMetSameKey, false},
    {Refusal::TableFull, {1114}, {}, &kServerTableFull, true},
    {Refusal::ServerConnections, {1040}, {}, &kServerFull, false},  // max_connections
    {Refusal::UserConnections, {1203, 1226}, {}, &kUserFull, false},  // max_user_connections, MAX_USER_CONNECTIONS
    {Refusal::LoginRefused, {1045}, {}, &kLoginRefused, false},
    {Refusal::StatementLimit, {DbError::kStatementLimit}, {}, &kServerStatementLimit, true},
    // --read-only (the number names any option that prevents a statement), a table read only,
    // InnoDB read only.
    {Refusal::ReadOnly, {1290}, {"--read-only"}, &kServerReadOnly, true},
    {Refusal::ReadOnly, {1036, 1874}, {}, &kServerReadOnly, true},
    // Cannot connect (by the socket, to the host), the host unknown.
    {Refusal::ServerUnreachable, {2002, 2003, 2005}, {}, &kServerNotReached, true},
    // Server gone away, lost during a query, lost while reading the answer, connection killed,
    // shutdown in progress, disconnected for inactivity.
    {Refusal::ConnectionLost, {2006, 2013, 2055, 1927, 1053, 4031}, {}, &kConnectionLost, true},
    // Column cannot be null, row short of or beyond its columns, NULL made a default, out of range,
    // truncated, incorrect value, too long, no default, a check that failed.
    {Refusal::ValueRefused, {1048, 1261, 1262, 1263, 1264, 1265, 1292, 1366, 1406, 1690, 1364, 4025}, {},
     &kValueRefused, true},
    {Refusal::OlderSchema, {1049, 1146, 1054}, {}, &kOlderSchema, true},  // unknown database, table, column
};

bool hasCode(const RefusalClass& c, int code) {
  return code != 0 && std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end();
}

bool hasMark(const RefusalClass& c, const QString& text) {
  return std::any_of(c.marks.begin(), c.marks.end(),
                     [&](const char* m) { return m && text.contains(QLatin1String(m), Qt::CaseInsensitive); });
}

// The kind of the refusal `code` with the server's `text` (null: the kinds named by their numbers
// alone); null when none matches.
const RefusalClass* classOf(const QString* text, int code) {
  for (const RefusalClass& c : kClasses) {
    if (c.codes[0] != 0 && !hasCode(c, code)) continue;
    if (c.marks[0] && (!text || !hasMark(c, *text))) continue;
    return &c;
  }
  return nullptr;
}

}  // namespace

DbError::DbError(const QString& text, const QString& serverText, int code, Refusal refusal)
    : std::runtime_error(text.toStdString()), text_(text), serverText_(serverText), code_(code), refusal_(refusal) {}

DbError::DbError(const QString& text, const QString& serverText, int code)
    : DbError(text, serverText, code, [&] {
        const RefusalClass* c = classOf(&serverText, code);
        return c ? c->refusal : Refusal::None;
      }()) {}

DbError DbError::fromServer(const QString& serverText, int code) {
  const RefusalClass* c = classOf(&serverText, code);
  if (!c) return DbError(serverText, serverText, code, Refusal::None);
  const QString words = c->showServerText && !serverText.isEmpty() ? *c->words + kServerSaid + serverText : *c->words;
  return DbError(words, serverText, code, c->refusal);
}

DbError DbError::nodeCutOff(const QString& serverText, int code) {
  const QString words = serverText.isEmpty() ? kServerCutOff : kServerCutOff + kServerSaid + serverText;
  return DbError(words, serverText, code, Refusal::NodeCutOff);
}

DbError DbError::serverNotReached(const QString& serverText, int code) {
  const QString words = serverText.isEmpty() ? kServerNotReached : kServerNotReached + kServerSaid + serverText;
  return DbError(words, serverText, code, Refusal::ServerUnreachable);
}

bool DbError::isConnectionLost() const {
  const RefusalClass* c = classOf(nullptr, code_);
  return c && (c->refusal == Refusal::ConnectionLost || c->refusal == Refusal::ServerUnreachable);
}

bool refusedByServer(const DbError& e) {
  const RefusalClass* c = classOf(nullptr, e.code());
  return c && (c->refusal == Refusal::ServerConnections || c->refusal == Refusal::UserConnections ||
               c->refusal == Refusal::LoginRefused);
}

QString connectionFailureCause(const DbError& e) {
  return refusedByServer(e) ? *classOf(nullptr, e.code())->words : e.text();
}

}  // namespace circ

#include "common/core/ConnectionFailure.h"

#include "common/core/Db.h"

namespace circ {

bool refusedByServer(const DbError& e) {
  return e.code() == 1040 || e.code() == 1203 || e.code() == 1226 || e.code() == 1045;
}

QString connectionFailureCause(const DbError& e) {
  switch (e.code()) {
    case 1040:  // the server's max_connections
      return QStringLiteral("The server refused the connection: it has as many connections open as it allows. "
                            "Close a window that is working, or ask the administrator to allow the server more "
                            "connections.   ");
    case 1203:  // the server's max_user_connections
    case 1226:  // the user's own MAX_USER_CONNECTIONS
      return QStringLiteral("The server refused the connection: this user has as many connections open as the "
                            "server allows it. Ask the administrator to allow the user more connections.   ");
    case 1045:
      return QStringLiteral("The server refused the connection: it does not accept the configured user name or "
                            "password.   ");
    default: return e.text();
  }
}

namespace {
// The work's own words, then the cause under them.
QString withCause(const QString& said, const DbError& e) {
  return said + QStringLiteral("\r\n\r\n") + connectionFailureCause(e);
}
}  // namespace

QString loginFailureText(const DbError& e) {
  return withCause(QStringLiteral("Connecting to the server failed.. Please Try again.. "), e);
}

const QString kOwnConnectionFailed = QStringLiteral(
    "A connection of its own to the server, which this work needs, could not be opened, so nothing was done.   ");

QString ownConnectionFailureText(const DbError& e) { return withCause(kOwnConnectionFailed, e); }

bool isOwnConnectionFailure(const QString& text) { return text.startsWith(kOwnConnectionFailed); }

QString readingsRefusedText(const DbError& e) {
  return withCause(QStringLiteral("A further connection to the server, for reading several parts at once, could not "
                                  "be opened, so they were read one after another over one connection: nothing is "
                                  "missing, it only took longer.   "),
                   e);
}

}  // namespace circ

#pragma once
// What the user is told when a connection to the server cannot be opened: the window's own words
// and the cause. The server refusing it (as many connections open as it allows, for everyone or
// for this user; the user name or password) is said as such, in the program's words; any other
// cause in the server's or the driver's own words.
#include <QString>

namespace circ {

class DbError;

// The server itself refused the connection (too many open, the user name or password): a cause
// to name, not a server that cannot be reached.
bool refusedByServer(const DbError& e);
// The cause alone, a sentence.
QString connectionFailureCause(const DbError& e);
// The login's message: "Connecting to the server failed.. Please Try again.. " and the cause.
QString loginFailureText(const DbError& e);
// A run's or a build's connection of its own could not be opened: nothing was done.
QString ownConnectionFailureText(const DbError& e);
// Whether `text` is such a message: a window with words of its own for a failure adds it to them.
bool isOwnConnectionFailure(const QString& text);
// A connection for readings at once could not be opened: they were read over the work's own
// connection, whole, one after another.
QString readingsRefusedText(const DbError& e);

}  // namespace circ

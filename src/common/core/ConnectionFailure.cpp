/*
 * Puts each connection-failure message together from fixed words, a blank line and the cause drawn
 * from the DbError, so the fixed words come first in the text.
 */
#include "common/core/ConnectionFailure.h"

#include "common/core/Db.h"

namespace circ {

namespace {
// The work's own words, then the cause under them.
QString withCause(const QString& said, const DbError& e) {
  return said + QStringLiteral("\r\n\r\n") + connectionFailureCause(e);
}
}  // namespace

QString loginFailureText(const DbError& e) {
  return withCause(QStringLiteral("Connecting to the server failed.. Please Try again.. "), e);
}

// Shared by the function that builds this message and the one that recognises it, so a change of
// wording here keeps both in step.
const QString kOwnConnectionFailed = QStringLiteral(
    "A connection of its own to the server, which this work needs, could not be opened, so nothing was done.   ");

QString ownConnectionFailureText(const DbError& e) { return withCause(kOwnConnectionFailed, e); }

// Only the beginning is compared, case included: text with anything put before the message, or an
// empty text, gives false, so test before adding words in front.
bool isOwnConnectionFailure(const QString& text) { return text.startsWith(kOwnConnectionFailed); }

QString readingsRefusedText(const DbError& e) {
  return withCause(QStringLiteral("A further connection to the server, for reading several parts at once, could not "
                                  "be opened, so they were read one after another over one connection: nothing is "
                                  "missing, it only took longer.   "),
                   e);
}

}  // namespace circ

#pragma once
// One raw job on CUPS through its own library, with a time bound over the whole exchange.
#include <QByteArray>
#include <QString>

namespace circ {

// Sends `data` as one raw job (no filter touches it) to `printer`, or to the print system's
// default destination when empty; the server is CUPS's own choice (CUPS_SERVER, client.conf,
// else the local scheduler). Empty once the print system has accepted the job, else the reason,
// in words a clerk can pass on: no such printer, no default one, the print system not running
// or not answering within `seconds`.
QString sendRawJob(const QByteArray& data, const QString& printer, const QString& title, int seconds);
// The reason of an exchange that did not end within `seconds`.
QString tooLongText(int seconds);

}  // namespace circ

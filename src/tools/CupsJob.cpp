/*
 * Sends raw bytes to a CUPS printer as one job and returns an empty text on success or a readable
 * reason on failure. The steps are connect, find the printer, create the job, send the document
 * and finish it; a failed step skips those that need it. One deadline covers the whole exchange,
 * and once it has passed, a failure is reported as a missing answer instead of by CUPS's own
 * message.
 */
#include "tools/CupsJob.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <cerrno>
#include <cstring>

namespace circ {

namespace {

// Every wait of the connection asks this each second: once the bound has passed the exchange
// ends as failed.
int stillWithinBound(http_t*, void* deadline) { return !static_cast<QDeadlineTimer*>(deadline)->hasExpired(); }

// A socket path is shown as it stands; a host name gets its port, as in printhost:631.
QString server() {
  const QString s = QString::fromLocal8Bit(cupsServer());
  return s.startsWith('/') ? s : QStringLiteral("%1:%2").arg(s).arg(ippPort());
}

}  // namespace

QString tooLongText(int seconds) {
  return QStringLiteral("The print system (CUPS at %1) did not answer within %2.")
      .arg(server(), seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds));
}

QString sendRawJob(const QByteArray& data, const QString& printer, const QString& title, int seconds) {
  QDeadlineTimer deadline{std::chrono::seconds(seconds)};
  const QString at = server();
  const auto tooLong = [&] { return tooLongText(seconds); };
  // Made unconnected, so that a failure to connect keeps its reason.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
  // The connection may use only what is left of the bound, never less than 1 ms even when it has
  // run out.
  if (!http || httpReconnect2(http, int(std::max<qint64>(deadline.remainingTime(), 1)), nullptr) != 0) {
    // Read before httpClose, which frees the connection holding the error.
    const int error = http ? httpError(http) : errno;
    if (http) httpClose(http);
    if (deadline.hasExpired()) return tooLong();
    // CUPS's own way to this computer's scheduler (its socket, or "localhost" where it has none):
    // nothing listens there, which is no fault of the network ("Host is down" for a socket).
    const QString name = QString::fromLocal8Bit(cupsServer());
    if (name.startsWith('/') || name == QLatin1String("localhost"))
      return QStringLiteral("The print system (CUPS) is not running on this computer: nothing answers at %1. Start "
                            "it (sudo systemctl start cups), or, where the printers are served by another computer, "
                            "name that one in CUPS_SERVER or /etc/cups/client.conf for the user who runs the program.")
          .arg(at);
    return QStringLiteral("The print system (CUPS at %1) cannot be reached: it is not running there, or the "
                          "address is wrong (%2).")
        .arg(at, QString::fromLocal8Bit(std::strerror(error)));
  }
  // The callback receives the address of the local deadline, so the connection must be closed
  // before this function returns.
  httpSetTimeout(http, 1.0, stillWithinBound, &deadline);
  QString reason;
  const auto failed = [&](const QString& what) {
    if (deadline.hasExpired()) return tooLong();
    return what + QString::fromLocal8Bit(cupsLastErrorString());
  };
  // An empty name asks CUPS for the default printer. dest then takes the name found, which the job
  // calls need.
  QByteArray dest = printer.toLocal8Bit();
  {
    cups_dest_t* d = cupsGetNamedDest(http, dest.isEmpty() ? nullptr : dest.constData(), nullptr);
    if (d) {
      // The name is copied into dest before cupsFreeDests releases it.
      dest = d->name;
      cupsFreeDests(1, d);
    } else if (deadline.hasExpired() || cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
      reason = failed(QStringLiteral("The print system (CUPS at %1) cannot be asked for its printers: ").arg(at));
    } else if (dest.isEmpty()) {
      reason = QStringLiteral("The print system (CUPS at %1) has no default printer: name the printer in the spooler "
                              "command (-d) or make one the default (lpadmin -d).")
                   .arg(at);
    } else {
      reason = QStringLiteral("The print system (CUPS at %1) has no printer \"%2\" (lpstat -p lists its printers).")
                   .arg(at, printer);
    }
  }
  if (reason.isEmpty()) {
    const QString on = QStringLiteral("Printer \"%1\" (CUPS at %2): ").arg(QString::fromLocal8Bit(dest), at);
    const QByteArray name = title.toLocal8Bit();
    const int job = cupsCreateJob(http, dest.constData(), name.constData(), 0, nullptr);
    // Job number 0 means none was created, so there is nothing to finish or cancel.
    if (job == 0) {
      reason = failed(on);
    } else if (cupsStartDocument(http, dest.constData(), job, name.constData(), CUPS_FORMAT_RAW, 1) !=
                   HTTP_STATUS_CONTINUE ||
               cupsWriteRequestData(http, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
      // The reason is taken first, because the two calls below can replace CUPS's last error.
      // Cancelling keeps a partly sent job from staying in the queue.
      reason = failed(on);
      cupsFinishDocument(http, dest.constData());
      cupsCancelJob2(http, dest.constData(), job, 0);
    } else if (cupsFinishDocument(http, dest.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      reason = failed(on);
    }
  }
  httpClose(http);
  return reason;
}

}  // namespace circ

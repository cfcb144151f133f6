#pragma once
// The private server of a test run, as tests/support/test-server.sh writes it down (an INI file).
// Shared by the tests and the benchmarks, which reach the same kind of server.
#include <QSettings>
#include <QString>

#include "common/core/Db.h"

namespace circ::test {

// Connection parameters for the server described in `infoPath`, on `schema`.
inline ConnectParams serverParams(const QString& infoPath, const QString& schema, int timeoutSeconds = 10) {
  QSettings s(infoPath, QSettings::IniFormat);
  ConnectParams p;
  p.server = s.value("server/host").toString();
  p.port = s.value("server/port").toInt();
  p.user = s.value("server/user").toString();
  p.password = s.value("server/password").toString();
  p.database = schema;
  p.timeoutSeconds = timeoutSeconds;
  if (p.port == 0)
    throw DbError("No server in " + infoPath +
                  " (start one with tests/support/test-server.sh setup FILE, or run the tests through ctest)");
  return p;
}

}  // namespace circ::test

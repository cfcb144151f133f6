#pragma once
// The private server of a test run, as tests/support/test-server.sh writes it down (an INI file).
// Shared by the tests and the benchmarks, which reach the same kind of server.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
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

// A port for a server of a test's own: free now, and below the ports the system hands to outgoing
// connections (thousands of which come and go while the tests run, and any of which would keep a
// server from listening on its port).
inline int freeServerPort() {
  int outgoing = 32768;
  QFile range("/proc/sys/net/ipv4/ip_local_port_range");
  if (range.open(QIODevice::ReadOnly)) outgoing = range.readAll().simplified().split(' ').value(0).toInt();
  const int first = 20000, end = outgoing > first + 2000 ? outgoing : 60000;
  int port = first;
  for (int i = 0; i < 100; ++i) {
    port = first + int(QRandomGenerator::global()->bounded(end - first));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) break;
  }
  return port;
}

// A workstation of the run's server on `schema`, one that knows another node of a cluster when
// `cluster` is asked (a node never reached: the run's server stands for the workstation's own).
inline ConnectParams workstationParams(const QString& schema, bool cluster) {
  ConnectParams p = serverParams(qEnvironmentVariable("CIRC_TEST_SERVER_INFO"), schema);
  if (cluster) p.otherServers = {{p.server, freeServerPort(), p.user, p.password}};
  return p;
}

}  // namespace circ::test

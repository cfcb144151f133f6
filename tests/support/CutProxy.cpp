#include "support/CutProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/ServerInfo.h"

namespace circ::test {

namespace {

int connectTcp(const QString& host, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool sendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    data += k;
    n -= size_t(k);
  }
  return true;
}

// A client packet of the server's protocol that is the plain statement COMMIT.
bool isCommit(const std::string& payload) {
  if (payload.size() != 7 || payload[0] != 0x03) return false;
  std::string text = payload.substr(1);
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text == "COMMIT";
}

// Sends ROLLBACK to the server as a command of its own and reads its answer (one packet), which
// never reaches the client.
bool rollBackUnseen(int server) {
  const std::string text = "ROLLBACK";
  std::string packet(4, '\0');
  packet[0] = char(text.size() + 1);
  packet += char(0x03);
  packet += text;
  if (!sendAll(server, packet.data(), packet.size())) return false;
  std::string answer;
  char buf[4096];
  while (answer.size() < 4 || answer.size() < 4 + (size_t(uint8_t(answer[0])) | size_t(uint8_t(answer[1])) << 8 |
                                                    size_t(uint8_t(answer[2])) << 16)) {
    pollfd w{server, POLLIN, 0};
    if (::poll(&w, 1, 10000) <= 0) return false;
    const ssize_t n = ::recv(server, buf, sizeof buf, 0);
    if (n <= 0) return false;
    answer.append(buf, size_t(n));
  }
  return true;
}

}  // namespace

CutProxy::CutProxy() : CutProxy(QString::fromLocal8Bit(qgetenv("CIRC_TEST_SERVER_INFO"))) {}

CutProxy::CutProxy(const QString& serverInfoPath) : infoPath_(serverInfoPath) {
  const ConnectParams s = serverParams(infoPath_, {});
  serverHost_ = s.server.isEmpty() ? QStringLiteral("127.0.0.1") : s.server;
  serverPort_ = s.port;
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  ::listen(listenFd_, 64);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

CutProxy::~CutProxy() {
  stopping_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  ::close(listenFd_);
  acceptor_.join();
  {
    std::lock_guard g(lock_);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : relays_) t.join();
  for (int fd : fds_) ::close(fd);
}

ConnectParams CutProxy::params(const QString& schema, int timeoutSeconds) const {
  ConnectParams p = serverParams(infoPath_, schema, timeoutSeconds);
  p.server = "127.0.0.1";
  p.port = port_;
  return p;
}

void CutProxy::goDown() {
  mode_ = Mode::Down;
  std::lock_guard g(lock_);
  for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
}

void CutProxy::acceptLoop() {
  while (!stopping_) {
    const int client = ::accept(listenFd_, nullptr, nullptr);
    if (client < 0) return;
    if (mode_ == Mode::Down) {
      ::close(client);
      continue;
    }
    std::lock_guard g(lock_);
    fds_.push_back(client);
    relays_.emplace_back([this, client] { relay(client); });
  }
}

void CutProxy::relay(int client) {
  const int server = connectTcp(serverHost_, serverPort_);
  if (server < 0) {
    ::close(client);
    return;
  }
  {
    std::lock_guard g(lock_);
    fds_.push_back(server);
  }
  std::string fromClient;  // bytes of a client packet not yet whole
  bool held = false;       // held at a COMMIT: nothing passes, until released
  int heldAt = 0;
  char buf[65536];
  auto cut = [&] {
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
  };
  for (;;) {
    pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(p, 2, 200) < 0) break;
    if (stopping_ || (held && releases_ != heldAt)) break;
    const bool silent = held || mode_ == Mode::Silent;
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(server, buf, sizeof buf, 0);
      if (n <= 0) {
        // A held workstation does not learn that the server ended its connection either.
        if (held) hold(client, heldAt);
        break;
      }
      if (!silent && !sendAll(client, buf, size_t(n))) break;
    }
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) {
        if (held) hold(server, heldAt);
        break;
      }
      if (silent) continue;
      fromClient.append(buf, size_t(n));
      bool ended = false;
      // Whole packets only: 3 bytes of length, a sequence byte, the payload.
      while (fromClient.size() >= 4) {
        const size_t len = size_t(uint8_t(fromClient[0])) | size_t(uint8_t(fromClient[1])) << 8 |
                           size_t(uint8_t(fromClient[2])) << 16;
        if (fromClient.size() < 4 + len) break;
        const std::string packet = fromClient.substr(0, 4 + len);
        fromClient.erase(0, 4 + len);
        const Mode m = mode_;
        if (m == Mode::SilentAtCommit && isCommit(packet.substr(4))) {
          mode_ = Mode::Silent;
          ++cuts_;
          fromClient.clear();
          break;
        }
        if (m == Mode::HoldAtCommit && isCommit(packet.substr(4))) {
          mode_ = Mode::Pass;
          held = true;
          heldAt = releases_;
          ++cuts_;
          fromClient.clear();
          break;
        }
        if (m == Mode::CallAtCommit && isCommit(packet.substr(4))) {
          mode_ = Mode::Pass;
          if (!sendAll(server, packet.data(), packet.size())) {
            ended = true;
            break;
          }
          if (atCommit_) atCommit_();
          ++cuts_;
          continue;
        }
        if (m == Mode::EndTransactionAtNextCommand || (m == Mode::EndTransactionBeforeCommit && isCommit(packet.substr(4)))) {
          mode_ = Mode::Pass;
          ++cuts_;
          if (!rollBackUnseen(server)) {
            ended = true;
            break;
          }
        }
        if (isCommit(packet.substr(4)) && (m == Mode::CutBeforeCommit || m == Mode::CutAfterCommitAnswer)) {
          mode_ = downAfterCut_ ? Mode::Down : Mode::Pass;
          ++cuts_;
          if (m == Mode::CutAfterCommitAnswer) {
            // The server has the COMMIT; its answer (the commit done) is read and dropped.
            sendAll(server, packet.data(), packet.size());
            pollfd w{server, POLLIN, 0};
            ::poll(&w, 1, 10000);
            ::recv(server, buf, sizeof buf, 0);
          }
          cut();
          ended = true;
          break;
        }
        if (!sendAll(server, packet.data(), packet.size())) {
          ended = true;
          break;
        }
      }
      if (ended) break;
    }
  }
  ::shutdown(client, SHUT_RDWR);
  ::shutdown(server, SHUT_RDWR);
}

void CutProxy::hold(int fd, int release) {
  char buf[4096];
  while (!stopping_ && releases_ == release) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) < 0) return;
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
  }
}

}  // namespace circ::test

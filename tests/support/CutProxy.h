#pragma once
// A TCP relay between the program's connections and the run's server, on a loopback port of its
// own, that can break a connection where a network or a dying server breaks it: at a COMMIT
// before the server has it, or after the server committed but before its answer arrives; or go
// silent (a server that stops answering: nothing passes either way, new connections hang); or hold
// a connection silent with both ends open (a workstation lost to the network: neither end knows);
// or end the open transaction unseen, as a cluster node ends one under a statement it answers as
// done; or refuse new connections (a server that is down); or pass a COMMIT on and call a hook at
// once (a benchmark kills the server at that moment).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/core/Db.h"

namespace circ::test {

class CutProxy {
 public:
  enum class Mode {
    Pass,
    CutBeforeCommit,       // the next COMMIT never reaches the server; the connection breaks
    CutAfterCommitAnswer,  // the next COMMIT reaches the server, its answer is dropped
    SilentAtCommit,        // from the next COMMIT on (which is dropped), Silent
    Silent,                // nothing passes; connections stay open
    // The server rolls the open transaction back before the next command (or the next COMMIT)
    // and says nothing of it: the commands after run in a transaction of their own.
    EndTransactionAtNextCommand,
    EndTransactionBeforeCommit,
    Down,  // new connections are refused at once
    // The connection that sends the next COMMIT is held from it on (the COMMIT is dropped):
    // nothing passes either way on it, and the server's end stays open even once the workstation
    // gives up and closes its end, until releaseHeld. Other connections pass.
    HoldAtCommit,
    // The next COMMIT passes to the server and the hook of setAtCommit runs at once, before the
    // server's answer (a benchmark kills the server there); then Pass.
    CallAtCommit,
  };

  // Relays to the run's server.
  CutProxy();
  // Relays to the server described in `serverInfoPath` (as the test run writes it down).
  explicit CutProxy(const QString& serverInfoPath);
  ~CutProxy();
  CutProxy(const CutProxy&) = delete;
  CutProxy& operator=(const CutProxy&) = delete;

  // Connection parameters through the relay, on `schema`.
  ConnectParams params(const QString& schema, int timeoutSeconds = 10) const;
  void setMode(Mode m) { mode_ = m; }
  Mode mode() const { return mode_; }
  // After the next cut of a COMMIT (either kind) the relay goes Down, as a server that went down
  // with the connection.
  void setDownAfterCut(bool on) { downAfterCut_ = on; }
  // The server went down: every connection through the relay breaks, new ones are refused.
  void goDown();
  // What CallAtCommit runs, on the relay's thread; set before the mode.
  void setAtCommit(std::function<void()> hook) { atCommit_ = std::move(hook); }
  // The held connections end (the server then sees them closed).
  void releaseHeld() { ++releases_; }
  // Commits cut (or transactions ended) so far.
  int cuts() const { return cuts_; }

 private:
  void acceptLoop();
  void relay(int client);
  // One end of a held connection is gone; the other (`fd`) is kept open, its words unread, until
  // the held connections are released or it closes.
  void hold(int fd, int release);

  QString infoPath_;
  int listenFd_ = -1;
  int port_ = 0;
  QString serverHost_;
  int serverPort_ = 0;
  std::atomic<Mode> mode_{Mode::Pass};
  std::atomic_int cuts_{0};
  std::atomic_bool downAfterCut_{false};
  std::atomic_int releases_{0};
  std::function<void()> atCommit_;
  std::atomic_bool stopping_{false};
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<std::thread> relays_;
  std::vector<int> fds_;
};

}  // namespace circ::test

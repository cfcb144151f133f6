#pragma once
// A build or run on a worker thread can be stopped from its window's thread: the stop is seen
// before every statement of the build's connections and after every block of rows they read, and
// a statement the server is running for them (a long grouping, a wait for a row lock) is
// interrupted, so a build stops within moments wherever it is. A stop never falls inside a
// commit: a transaction either commits whole or rolls back. The build gives up with
// BuildCancelled; nothing it read is handed over.
//
// The build also says what it has done (agents, rows or steps) for its window's progress bar.
#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

namespace circ {

class Db;

struct BuildCancelled {};

class BuildControl {
 public:
  // What the window shows: `done` of `total` (total 0: not known), the step's caption, and the
  // rows the build's connections have read so far.
  struct Shown {
    qint64 done = 0;
    qint64 total = 0;
    QString caption;
    qint64 rows = 0;
  };

  // From the window's thread: the build stops at its next statement, block of rows or check,
  // and whatever the server runs for it now is interrupted over `killer` (a connection of the
  // window's thread, the same user's), unless it is committing.
  void cancel(Db* killer);
  // Interrupts again what runs for the build once it was asked to stop: a statement that had
  // not yet reached the server when the stop was asked is not missed.
  void interruptAgain(Db* killer);
  bool stopped() const { return stop_.load(); }
  const std::atomic_bool& stopFlag() const { return stop_; }
  // Throws BuildCancelled once a stop was asked, but not inside a commit (see CommitGuard).
  void stopIfAsked() const;

  // From the build's thread.
  void report(qint64 done, qint64 total, const QString& caption = QString());
  // Commits of the build's connections that went through: a build stopped after one has stored
  // that much, and is not said to have written nothing.
  int commitsDone() const { return commits_.load(); }
  void addRows(qint64 rows) { rows_ += rows; }
  // The progress now. A caption is shown at least once: one reported since the last look that
  // another followed is what this look shows, the latest the next (`captionWaits` meanwhile).
  Shown shown() const;
  bool captionWaits() const;

  // `db` works for this build from now on (its statements see the stop, and are interrupted by
  // it); called on the thread that uses `db`, and again after it reconnected.
  void attach(Db& db);
  // The same for a connection to another server than the window's (the daily-bill system's):
  // the window's connection cannot interrupt it there, so a connection of its own to that server,
  // kept open on a thread of its own while `db` is attached, does, and a stop never waits on that
  // server from the window's thread. Throws as attach does, with `db` left unattached.
  void attachApart(Db& db);
  void detach(Db& db);

  // Held by a commit: a stop asked meanwhile waits for the commit's outcome; one asked before it
  // gives the commit up (BuildCancelled, so the transaction rolls back). `writes`: the
  // transaction wrote something, so once it went through the build has stored work of its own.
  class CommitGuard {
   public:
    CommitGuard(BuildControl* control, bool writes);
    ~CommitGuard();
    CommitGuard(const CommitGuard&) = delete;
    CommitGuard& operator=(const CommitGuard&) = delete;

   private:
    BuildControl* control_;
    bool writes_;
    int unwinding_;  // exceptions in flight when the commit began: more at its end, it failed
  };

 private:
  class ApartKiller;
  void interrupt(Db* killer);
  std::atomic_bool stop_{false};
  std::atomic<qint64> done_{0}, total_{0}, rows_{0};
  std::atomic_int commits_{0};
  mutable std::mutex lock_;  // guards caption_, waiting_, connections_, committing_
  QString caption_;
  mutable QString waiting_;  // a caption not shown yet that a later one followed
  mutable bool shownLast_ = false;  // caption_ has been shown
  QHash<const Db*, qint64> connections_;  // the server's ids of the build's connections
  // The connections of connections_ to another server, each with what interrupts it there.
  QHash<const Db*, std::shared_ptr<ApartKiller>> apart_;
  int committing_ = 0;
};

// `db`, a connection to another server, works for the build of `control` while this lives
// (attachApart); a null control attaches nothing.
class ApartAttachment {
 public:
  ApartAttachment(BuildControl* control, Db& db) : control_(control), db_(db) {
    if (control_) control_->attachApart(db_);
  }
  ~ApartAttachment() {
    if (control_) control_->detach(db_);
  }
  ApartAttachment(const ApartAttachment&) = delete;
  ApartAttachment& operator=(const ApartAttachment&) = delete;

 private:
  BuildControl* control_;
  Db& db_;
};

// Throws BuildCancelled once the stop was asked (a null flag never stops).
inline void stopIfAsked(const std::atomic_bool* stop) {
  if (stop && stop->load()) throw BuildCancelled{};
}
// What a build working over `db` has done, for its window (nothing when `db` is no build's).
void reportProgress(Db& db, qint64 done, qint64 total, const QString& caption = QString());

}  // namespace circ

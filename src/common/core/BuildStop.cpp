#include "common/core/BuildStop.h"

#include <condition_variable>
#include <exception>
#include <thread>
#include <vector>

#include "common/core/Db.h"

namespace circ {

// Interrupts statements on another server over a connection of its own, opened and used on a
// thread of its own: asking it never waits for that server.
class BuildControl::ApartKiller {
 public:
  explicit ApartKiller(const ConnectParams& params) : thread_([this, params] { work(params); }) {}
  ~ApartKiller() {
    {
      std::lock_guard<std::mutex> l(m_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void interrupt(qint64 id) {
    {
      std::lock_guard<std::mutex> l(m_);
      ids_.push_back(id);
    }
    wake_.notify_all();
  }

 private:
  void work(const ConnectParams& params) {
    Db killer(QStringLiteral("apart_killer_%1").arg(quintptr(this), 0, 16));
    bool open = false;
    try {
      killer.open(params);
      open = true;
    } catch (const DbError&) {
      // Unreachable: the build still sees the stop before its next statement.
    }
    for (;;) {
      std::vector<qint64> ids;
      {
        std::unique_lock<std::mutex> l(m_);
        wake_.wait(l, [this] { return quit_ || !ids_.empty(); });
        if (quit_) return;
        ids.swap(ids_);
      }
      if (!open) continue;
      for (const qint64 id : ids) {
        try {
          killer.query(QStringLiteral("KILL QUERY %1").arg(id));
        } catch (const DbError&) {
          // The statement or the connection has ended meanwhile.
        }
      }
    }
  }
  std::mutex m_;
  std::condition_variable wake_;
  std::vector<qint64> ids_;
  bool quit_ = false;
  std::thread thread_;  // last: it starts once the members it uses are made
};

void BuildControl::stopIfAsked() const {
  if (!stop_.load()) return;
  std::lock_guard<std::mutex> l(lock_);
  // A commit under way reads back its outcome to the end: given up there, a commit the server
  // made would count as not stored.
  if (committing_ == 0) throw BuildCancelled{};
}

void BuildControl::interrupt(Db* killer) {
  if (committing_ > 0) return;
  for (auto i = connections_.cbegin(); i != connections_.cend(); ++i) {
    const qint64 id = i.value();
    if (const auto apart = apart_.value(i.key())) {
      apart->interrupt(id);
      continue;
    }
    if (!killer) continue;
    try {
      // The id is the server's own number of the build's connection, never typed text.
      killer->query(QStringLiteral("KILL QUERY %1").arg(id));
    } catch (const DbError&) {
      // The connection ended meanwhile (its build is over): nothing left to interrupt.
    }
  }
}

void BuildControl::cancel(Db* killer) {
  std::lock_guard<std::mutex> l(lock_);
  stop_ = true;
  interrupt(killer);
}

void BuildControl::interruptAgain(Db* killer) {
  std::lock_guard<std::mutex> l(lock_);
  if (stop_) interrupt(killer);
}

void BuildControl::report(qint64 done, qint64 total, const QString& caption) {
  done_ = done;
  total_ = total;
  if (caption.isNull()) return;
  std::lock_guard<std::mutex> l(lock_);
  // A step's caption that the next one replaced before anyone looked still gets its look.
  if (waiting_.isNull() && caption != caption_ && !caption_.isNull() && !shownLast_) waiting_ = caption_;
  caption_ = caption;
  shownLast_ = false;
}

BuildControl::Shown BuildControl::shown() const {
  Shown s;
  s.done = done_.load();
  s.total = total_.load();
  s.rows = rows_.load();
  std::lock_guard<std::mutex> l(lock_);
  if (!waiting_.isNull()) {
    s.caption = waiting_;
    waiting_ = QString();
    return s;
  }
  s.caption = caption_;
  shownLast_ = true;
  return s;
}

bool BuildControl::captionWaits() const {
  std::lock_guard<std::mutex> l(lock_);
  return !waiting_.isNull();
}

void BuildControl::attach(Db& db) {
  db.setControl(nullptr);
  const qint64 id = db.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
  {
    std::lock_guard<std::mutex> l(lock_);
    connections_.insert(&db, id);
  }
  db.setControl(this);
  stopIfAsked();
}

void BuildControl::attachApart(Db& db) {
  {
    std::lock_guard<std::mutex> l(lock_);
    apart_.insert(&db, std::make_shared<ApartKiller>(db.connectParams()));
  }
  try {
    attach(db);
  } catch (...) {
    detach(db);
    throw;
  }
}

void BuildControl::detach(Db& db) {
  db.setControl(nullptr);
  std::shared_ptr<ApartKiller> apart;  // its thread ends here, not under the lock
  std::lock_guard<std::mutex> l(lock_);
  connections_.remove(&db);
  apart = apart_.take(&db);
}

BuildControl::CommitGuard::CommitGuard(BuildControl* control, bool writes)
    : control_(control), writes_(writes), unwinding_(std::uncaught_exceptions()) {
  if (!control_) return;
  std::lock_guard<std::mutex> l(control_->lock_);
  if (control_->stop_) throw BuildCancelled{};
  ++control_->committing_;
}

BuildControl::CommitGuard::~CommitGuard() {
  if (!control_) return;
  std::lock_guard<std::mutex> l(control_->lock_);
  --control_->committing_;
  // Left without a failure: the commit went through, and stored what the transaction wrote.
  if (writes_ && std::uncaught_exceptions() == unwinding_) ++control_->commits_;
}

void reportProgress(Db& db, qint64 done, qint64 total, const QString& caption) {
  if (BuildControl* c = db.control()) c->report(done, total, caption);
}

}  // namespace circ

#include "common/core/BuildStop.h"

#include <exception>

#include "common/core/Db.h"

namespace circ {

void BuildControl::stopIfAsked() const {
  if (!stop_.load()) return;
  std::lock_guard<std::mutex> l(lock_);
  // A commit under way reads back its outcome to the end: given up there, a commit the server
  // made would count as not stored.
  if (committing_ == 0) throw BuildCancelled{};
}

void BuildControl::interrupt(Db* killer) {
  if (!killer || committing_ > 0) return;
  for (const qint64 id : std::as_const(connections_)) {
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
  caption_ = caption;
}

BuildControl::Shown BuildControl::shown() const {
  Shown s;
  s.done = done_.load();
  s.total = total_.load();
  s.rows = rows_.load();
  std::lock_guard<std::mutex> l(lock_);
  s.caption = caption_;
  return s;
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

void BuildControl::detach(Db& db) {
  db.setControl(nullptr);
  std::lock_guard<std::mutex> l(lock_);
  connections_.remove(&db);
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

#include "common/ui/WorkerRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

const QString kRunStopped = QStringLiteral("The run was stopped; nothing of it was written.   ");
const QString kRunStoppedAfterStoring =
    QStringLiteral("The run was stopped, but not before it had stored what it had done by then: that stays stored.   ");

struct WorkerRun::Run {
  BuildControl control;
  QString error;
  bool failed = false;
  bool cancelled = false;  // the work gave up on the stop
  std::vector<messagehold::Kept> messages;  // what it asked to show, for the owner's thread
  Watch watch;
  Ended ended;
};

WorkerRun::WorkerRun(QObject* owner) : QObject(owner), timer_(new QTimer(this)) {
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!run_) return;
    // A statement sent just as the stop was asked is interrupted on the next tick.
    if (run_->control.stopped()) run_->control.interruptAgain(Db::hasShared() ? &Db::shared() : nullptr);
    else if (run_->watch) run_->watch(run_->control.shown());
  });
}

WorkerRun::~WorkerRun() {
  if (!worker_) return;
  // The worker still works over its own connection: it is stopped and waited for, never left.
  cancel();
  worker_->wait();
  delete worker_;
}

bool WorkerRun::start(Work work, Watch watch, Ended ended) {
  return begin(std::move(work), std::move(watch), std::move(ended), true);
}

bool WorkerRun::startApart(Apart work, Watch watch, Ended ended) {
  return begin([work = std::move(work)](Db&, BuildControl& control) { work(control); }, std::move(watch),
               std::move(ended), false);
}

bool WorkerRun::begin(Work work, Watch watch, Ended ended, bool ownConnection) {
  if (worker_) return false;
  auto run = std::make_shared<Run>();
  run->watch = std::move(watch);
  run->ended = std::move(ended);
  const QString connection = QStringLiteral("worker_%1").arg(quintptr(run.get()), 0, 16);
  Run* raw = run.get();
  worker_ = QThread::create([raw, connection, ownConnection, session = WorkSession::current(), work = std::move(work)] {
    const WorkerThreadMark mark(session);
    const messagehold::KeepOnWorker keep(raw->messages);
    try {
      Db own(connection);
      if (!ownConnection) {
        work(own, raw->control);
        return;
      }
      try {
        own.openLike(Db::shared());
      } catch (const DbError& e) {
        // Nothing of the run was done: it starts only once it has its connection.
        raw->failed = true;
        raw->error = ownConnectionFailureText(e);
        return;
      }
      raw->control.attach(own);
      Db::ThreadConnection thread(own);
      try {
        work(own, raw->control);
      } catch (...) {
        raw->control.detach(own);
        throw;
      }
      raw->control.detach(own);
    } catch (const BuildCancelled&) {
      raw->cancelled = true;
    } catch (const DbError& e) {
      // A statement interrupted by the stop fails as the server words it: the stop is the cause.
      // A commit whose outcome is unknown (a stop waits for a commit to end) is told as it is:
      // it may have stored the run.
      if (raw->control.stopped() && !e.text().startsWith(kSaveInDoubt)) raw->cancelled = true;
      raw->failed = true;
      raw->error = e.text();
    } catch (const std::exception& e) {
      if (raw->control.stopped()) raw->cancelled = true;
      raw->failed = true;
      raw->error = QString::fromStdString(e.what());
    }
  });
  run_ = run;
  connect(worker_, &QThread::finished, this, [this, run] { finish(run); });
  worker_->start();
  timer_->start();
  return true;
}

void WorkerRun::finish(const std::shared_ptr<Run>& run) {
  if (run_ != run) return;
  timer_->stop();
  worker_->deleteLater();
  worker_ = nullptr;
  run_.reset();
  // What a stopped run meant to say is no longer true.
  if (!run->cancelled) messagehold::showKept(run->messages);
  if (run->cancelled) {
    // Stopped after a commit of its own: that much stays stored, and is said so.
    run->ended(Outcome::Stopped, run->control.commitsDone() > 0 ? kRunStoppedAfterStoring : QString());
    return;
  }
  if (run->failed) {
    run->ended(Outcome::Failed, run->error);
    return;
  }
  if (run->watch) {
    // A caption still waiting for its look gets it before the last.
    if (run->control.captionWaits()) run->watch(run->control.shown());
    run->watch(run->control.shown());
  }
  run->ended(Outcome::Done, QString());
}

bool WorkerRun::start(Job job, Shown shown, Done done) {
  return start(
      [job = std::move(job)](Db& db, BuildControl& control) {
        const Progress progress = [&control](int value, int max, const QString& caption) {
          control.report(value, max, caption.isEmpty() ? QString() : caption);
        };
        job(db, progress, &control.stopFlag());
      },
      [shown = std::move(shown)](const BuildControl::Shown& s) {
        if (shown) shown(int(s.done), int(s.total), s.caption);
      },
      [done = std::move(done)](Outcome outcome, const QString& error) {
        done(outcome == Outcome::Stopped && error.isEmpty() ? kRunStopped : error);
      });
}

void WorkerRun::cancel() {
  if (run_) run_->control.cancel(Db::hasShared() ? &Db::shared() : nullptr);
}

void WorkerRun::wait() {
  while (worker_) {
    // The end is handed over here once the worker has ended, not from inside the event handling:
    // what the hand-over posts (a view scrolling to the rows laid) waits for the window's own
    // loop, as after a build on the window's thread. The queued end that follows finds no run.
    if (worker_->wait(20)) {
      const std::shared_ptr<Run> run = run_;  // finish() lets go of run_
      finish(run);
      return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

RunStop::RunStop(QWidget* window, Close close, std::function<bool()> working)
    : QObject(window), window_(window), close_(close), working_(std::move(working)) {
  window->installEventFilter(this);
}

void RunStop::watch(WorkerRun* run) { runs_ << run; }

void RunStop::cancelWith(QPushButton* button) {
  button_ = button;
  connect(button, &QPushButton::clicked, this, &RunStop::cancel);
}

bool RunStop::busy() const {
  if (working_) return working_();
  for (const WorkerRun* r : runs_)
    if (r->busy()) return true;
  return false;
}

void RunStop::cancel() {
  if (!busy()) return;
  stopAsked_ = true;
  if (button_) button_->setEnabled(false);
  for (WorkerRun* r : runs_) r->cancel();
}

bool RunStop::key(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape || !busy()) return false;
  cancel();
  return true;
}

bool RunStop::takeClose() {
  const bool waited = closeWhenStopped_;
  closeWhenStopped_ = false;
  return waited;
}

bool RunStop::endedWell(WorkerRun::Outcome outcome, const QString& error) {
  const bool stopped = outcome == WorkerRun::Outcome::Stopped || stopAsked_;
  if (takeClose()) {
    window_->close();
    return false;
  }
  if (stopped) return false;
  if (outcome == WorkerRun::Outcome::Failed) {
    info(error);
    return false;
  }
  return true;
}

bool RunStop::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close && close_ == Close::WhenStopped && busy()) {
    // The run stops first; the window closes once it has.
    cancel();
    closeWhenStopped_ = true;
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace circ

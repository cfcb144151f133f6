#include "common/ui/WorkerRun.h"

#include <QThread>
#include <memory>

#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"

namespace circ {

WorkerRun::WorkerRun(QObject* owner) : QObject(owner) {}

WorkerRun::~WorkerRun() {
  if (worker_) {
    stop_ = true;
    worker_->wait();
  }
}

bool WorkerRun::start(Job job, Shown shown, Done done) {
  if (worker_) return false;
  stop_ = false;
  auto error = std::make_shared<QString>();
  const QString connection = QString("worker_%1").arg(quintptr(this), 0, 16);
  Progress progress = [this, shown](int value, int max, const QString& caption) {
    QMetaObject::invokeMethod(this, [shown, value, max, caption] { shown(value, max, caption); }, Qt::QueuedConnection);
  };
  worker_ = QThread::create([this, job, error, connection, progress] {
    try {
      Db own(connection);
      try {
        own.openLike(Db::shared());
      } catch (const DbError& e) {
        // Nothing of the run was done: it starts only once it has its connection.
        *error = ownConnectionFailureText(e);
        return;
      }
      Db::ThreadConnection thread(own);
      job(own, progress, &stop_);
    } catch (const DbError& e) {
      *error = e.text();
    } catch (const std::exception& e) {
      *error = QString::fromStdString(e.what());
    }
  });
  connect(worker_, &QThread::finished, this, [this, error, done] {
    worker_->deleteLater();
    worker_ = nullptr;
    done(*error);
  });
  worker_->start();
  return true;
}

}  // namespace circ

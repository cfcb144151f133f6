#include "common/ui/WorkerRun.h"

#include <QThread>
#include <memory>

#include "common/core/Db.h"

namespace circ {

WorkerRun::WorkerRun(QObject* owner) : QObject(owner) {}

WorkerRun::~WorkerRun() { wait(); }

bool WorkerRun::start(const QString& connection, std::function<void(Db&)> work,
                      std::function<void(const QString&)> done) {
  if (thread_) return false;
  auto error = std::make_shared<QString>();
  Db* like = nullptr;  // the owner's connection, as its thread sees it
  try {
    like = &Db::shared();
  } catch (const DbError& e) {
    done(e.text());
    return true;
  }
  thread_ = QThread::create([work = std::move(work), error, connection, like] {
    try {
      Db own(connection);
      own.openLike(*like);
      work(own);
    } catch (const DbError& e) {
      *error = e.text();
    } catch (const std::exception& e) {
      *error = QString::fromStdString(e.what());
    }
  });
  connect(thread_, &QThread::finished, this, [this, error, done = std::move(done)] {
    thread_->deleteLater();
    thread_ = nullptr;
    done(*error);
  });
  thread_->start();
  return true;
}

void WorkerRun::wait() {
  if (!thread_) return;
  thread_->disconnect(this);
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

}  // namespace circ

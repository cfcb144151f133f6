#pragma once
// A window's long run on a worker thread over a circulation connection of its own (opened like the
// shared one, on that thread), so the window's thread stays free to show its progress. The run's
// exceptions become the error text handed to `done`, which runs on the owner's thread once the
// work has ended. One run at a time.
//
//   run_ = new WorkerRun(this);
//   run_->start("shorts", [=](Db& db) { ... }, [this](const QString& error) { ... });
#include <QObject>
#include <QString>
#include <functional>

class QThread;

namespace circ {

class Db;

class WorkerRun : public QObject {
  Q_OBJECT
 public:
  explicit WorkerRun(QObject* owner);
  ~WorkerRun() override;  // waits for a run still working

  bool busy() const { return thread_ != nullptr; }
  // Starts `work` on its own connection named `connection`; false (nothing started) while a run
  // works. Without a connection to copy, `done` hears why at once.
  bool start(const QString& connection, std::function<void(Db& db)> work,
             std::function<void(const QString& error)> done);
  // Waits until a run still working has ended (its `done` then never runs).
  void wait();

 private:
  QThread* thread_ = nullptr;
};

}  // namespace circ

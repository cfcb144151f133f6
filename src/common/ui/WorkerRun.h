#pragma once
// A run on a worker thread over a database connection of its own, which is also the thread's
// shared connection (Db::ThreadConnection), so the window stays live while it works and every
// rule the run calls writes through that connection. Progress and the end come back on the
// owner's thread. While a run works a second start does nothing; destroying the owner asks the
// run to stop and waits for it.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QThread;

namespace circ {

class Db;

class WorkerRun : public QObject {
  Q_OBJECT
 public:
  using Progress = std::function<void(int value, int maximum, const QString& caption)>;
  using Job = std::function<void(Db& db, const Progress& progress, const std::atomic_bool* stop)>;
  using Shown = std::function<void(int value, int maximum, const QString& caption)>;
  using Done = std::function<void(const QString& error)>;

  explicit WorkerRun(QObject* owner);
  ~WorkerRun() override;

  bool busy() const { return worker_ != nullptr; }
  // Starts `job` unless a run works (false then). `shown` gets each progress report and `done`
  // the error text the job ended with (empty when none), both on the owner's thread.
  bool start(Job job, Shown shown, Done done);

 private:
  QThread* worker_ = nullptr;
  std::atomic_bool stop_{false};
};

}  // namespace circ

#pragma once
// The one path by which a window builds or runs off its own thread: the work runs on a worker
// thread over a database connection of its own (opened as the window's is, and the thread's
// shared connection, so every rule it calls reads and writes through it), while the window keeps
// repainting and its user may go on elsewhere. What the work has done (BuildControl::report, the
// rows its readings fetched) comes back to the owner's thread about ten times a second; cancel()
// stops the work within moments (see BuildStop.h: a running statement is interrupted, a
// transaction rolls back whole, never half a commit). The end comes back on the owner's thread.
// Messages the work asks for are shown on the owner's thread once it has ended, in their order,
// before its end is handed over (none for a stopped run). While a run works a second start does nothing; destroying the owner stops the run and waits
// for it.
//
// The work takes its unit, product, year and schemas handed in: the working context belongs to
// the window's thread (reading it on the worker is a fault the tests catch).
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "common/core/BuildStop.h"

class QEvent;
class QKeyEvent;
class QPushButton;
class QThread;
class QTimer;
class QWidget;

namespace circ {

class Db;

class WorkerRun : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Done,     // the work ended well (also when a stop came too late to stop it)
    Failed,   // it threw; the error's text is handed over
    Stopped,  // cancel() stopped it: what it wrote is rolled back (after a commit of its own
              // the error text is kRunStoppedAfterStoring: that much stays stored)
  };
  using Work = std::function<void(Db& db, BuildControl& control)>;
  using Watch = std::function<void(const BuildControl::Shown& shown)>;
  using Ended = std::function<void(Outcome outcome, const QString& error)>;

  // The older form of a job: progress as value, maximum and caption; the stop as a flag.
  using Progress = std::function<void(int value, int maximum, const QString& caption)>;
  using Job = std::function<void(Db& db, const Progress& progress, const std::atomic_bool* stop)>;
  using Shown = std::function<void(int value, int maximum, const QString& caption)>;
  using Done = std::function<void(const QString& error)>;

  explicit WorkerRun(QObject* owner);
  ~WorkerRun() override;

  bool busy() const { return worker_ != nullptr; }
  // Starts `work` unless a run works (false then). `watch` gets what is done while it works,
  // `ended` its outcome once it has ended, both on the owner's thread.
  bool start(Work work, Watch watch, Ended ended);
  // The older form: `done` gets the error text (empty when none; a stopped run's is kRunStopped,
  // or kRunStoppedAfterStoring once it had committed).
  bool start(Job job, Shown shown, Done done);
  // Work that needs no connection (writing a file the window was handed): the same, but the
  // worker opens none.
  using Apart = std::function<void(BuildControl& control)>;
  bool startApart(Apart work, Watch watch, Ended ended);
  // Asks the run to stop; its outcome comes as Stopped unless it had already ended well.
  void cancel();
  // Waits, handling the owner's events but no user input, until the run has ended and its
  // outcome was handed over.
  void wait();

 private:
  struct Run;
  bool begin(Work work, Watch watch, Ended ended, bool ownConnection);
  void finish(const std::shared_ptr<Run>& run);
  QThread* worker_ = nullptr;
  std::shared_ptr<Run> run_;
  QTimer* timer_;
};

// The error text the older form hands over for a stopped run.
extern const QString kRunStopped;
// Said of a run stopped once it had stored work of its own (a transaction committed before the
// stop, or the whole run ended well just as it was asked to stop).
extern const QString kRunStoppedAfterStoring;

// What Cancel, Esc and closing the window do while a run of the window works, the same on every
// base: Cancel (the button handed in) and Esc ask the working runs to stop, the button disabled
// once asked. Closing the window while one works either keeps it open until the run has ended,
// the run asked to stop and the window's end of the run closing it then (CloseWhenStopped), or
// lets it close at once, its closeEvent asking the stop and dropping the run's outcome
// (CloseAtOnce).
class RunStop : public QObject {
  Q_OBJECT
 public:
  enum class Close { AtOnce, WhenStopped };
  // `working` says whether the window counts itself busy with a run (by default: a watched
  // run works); a base whose busy state outlasts the run (its end's messages) says so.
  RunStop(QWidget* window, Close close, std::function<bool()> working = {});

  // A run this stops; a window may have several (a build and a print).
  void watch(WorkerRun* run);
  void cancelWith(QPushButton* button);
  void setClose(Close close) { close_ = close; }
  // The window is busy with a run (see the constructor).
  bool busy() const;
  // Asks every working run to stop (nothing when the window is not busy).
  void cancel();
  // A stop was asked since the last started().
  bool stopAsked() const { return stopAsked_; }
  // A run starts: no stop asked yet.
  void started() { stopAsked_ = false; }
  // Esc while a run works: asks the stop and takes the key.
  bool key(QKeyEvent* e);
  // A close waits for the run's end.
  bool closeWaits() const { return closeWhenStopped_; }
  // At the run's end, on the window's thread: true when a close waited for it (it waits no more).
  bool takeClose();
  // At the end of a run of a window that closes once its run has stopped: true when the outcome
  // is to be shown. Otherwise the window is closed (a close waited for the run), or the run was
  // stopped (nothing said), or it failed (its text shown).
  bool endedWell(WorkerRun::Outcome outcome, const QString& error);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  Close close_;
  std::function<bool()> working_;
  QList<WorkerRun*> runs_;
  QPushButton* button_ = nullptr;
  bool stopAsked_ = false;
  bool closeWhenStopped_ = false;
};

}  // namespace circ

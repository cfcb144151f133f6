#pragma once
// The run part of the carry-over windows: a run works on a worker connection of its own
// (WorkerRun) while the window shows its progress in the bar `PBar` and the label `LbPercentage`
// (the whole part of done / to do x 100 and " %"; "0%" on opening). While a run works the window's
// buttons are disabled; Cancel (or Esc) stops it, and closing the window stops it first and
// closes once it has stopped. A failure's text, or that the run was stopped, is shown once the
// run has ended, with nothing of the run written.
#include <QList>
#include <QObject>
#include <functional>

#include "admin/core/YearTransfer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace circ {

class Db;
class RunStop;
class WorkerRun;

class TransferRun : public QObject {
  Q_OBJECT
 public:
  // `bar` and `label` may be null (a window that shows its progress otherwise).
  TransferRun(QWidget* window, QProgressBar* bar, QLabel* label);

  // The buttons disabled while a run works.
  void guard(const QList<QPushButton*>& buttons) { buttons_ = buttons; }
  // The button that stops a run, enabled only while one works.
  void cancelWith(QPushButton* button);
  bool busy() const;
  // Waits, handling events, until no run works.
  void wait();
  // Runs `work` on the worker; `finished` follows on the window's thread when it did not fail.
  // The bar starts at 0 and takes its maximum from the first report that counts items.
  void start(std::function<void(Db& db, const TransferProgress& progress)> work, std::function<void()> finished);
  // As start, the run naming what it has carried as it goes: `shown(item)` follows on the
  // window's thread with the progress that counts it (the last named when several came at once).
  using NamedWork = std::function<void(Db& db, const TransferProgress& progress, const TransferNamed& named)>;
  void start(NamedWork work, std::function<void(const QString& item)> shown, std::function<void()> finished);
  // As start, `hold(true)` as the run begins and `hold(false)` once it has ended, failed or was
  // stopped, before `finished`: the window's other controls the run's outcome would overwrite.
  void startHolding(std::function<void(bool working)> hold,
                    std::function<void(Db& db, const TransferProgress& progress)> work, std::function<void()> finished);
  // The bar at `done` of `total` (a total of 0 leaves the maximum), the label at its share.
  void showProgress(int done, int total);

  // The progress bar and percentage label every carry-over window shows.
  static QProgressBar* newBar(QWidget* parent);
  static QLabel* newPercentage(QWidget* parent);
  // The Cancel button of a carry-over window.
  static QPushButton* newCancel(QWidget* parent);

 private:
  void setWorking(bool on);

  QWidget* window_;
  QProgressBar* bar_;
  QLabel* label_;
  WorkerRun* worker_;
  QList<QPushButton*> buttons_;
  QList<bool> enabled_;
  QPushButton* cancel_ = nullptr;
  QPushButton* refocus_ = nullptr;  // the guarded button that had the keyboard as the run began
  std::function<void(bool)> hold_;  // the run's own, with startHolding
  RunStop* stop_;  // Cancel, Esc and closing the window while a run works
};

}  // namespace circ

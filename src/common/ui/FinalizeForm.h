#pragma once
// Base of the windows that close one day of one entry type (circ_finalize): the day proposed
// after the last closed day, the confirmation, the closing row, a short progress run, and the
// next day shown. A window gives its type and texts and overrides the steps it adds. The closing
// row is written on a worker over a connection of its own (it waits for the saves that have read
// the closings and not yet committed): the window stays live, Cancel (shown meanwhile) or Esc
// stops the closing with nothing written, and closing the window stops it first. A day after
// today is closed only once the question has said so; a window that will not close its day says
// why beside the disabled Finalize.
#include <QDate>
#include <QWidget>

#include "common/core/ClosedDates.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace circ {

class RunStop;
class WorkerRun;

class FinalizeForm : public QWidget {
  Q_OBJECT
 public:
  QLabel* Label3;  // heading
  QLabel* LbDate;  // "dd-MMM-yyyy, dddd" (or the day name first); property "Tag": the bare day
  QProgressBar* Pbar;
  QPushButton* CmFinalize;
  QPushButton* CmClose;
  QPushButton* CmCancel;  // shown while the closing row is written
  QLabel* LbReason;       // why Finalize is disabled, when it is
  QTimer* Timer1;

  void CmFinalize_Click();
  void CmClose_Click();
  // One tick of the progress run after a closing; the last tick shows the next day.
  void FinalizeAnimation();

  // The day LbDate shows.
  QDate day() const { return day_; }
  bool busy() const { return busy_; }
  // Waits, handling events, until no closing is being written.
  void waitForClosing();

 protected:
  struct Texts {
    QString caption;   // window title
    QString heading;   // Label3
    QString question;  // question + LbDate caption + " ?"
    QString already;   // already + LbDate caption + " already finalized."
    QString done;      // done + the day + " finalized. "
    bool dayNameFirst = false;  // LbDate as "dddd, dd-MMM-yyyy"
  };
  FinalizeForm(const QString& entryType, Texts texts);

  // Days the proposal passes over.
  virtual bool isSkippedDay(const QDate& day) const = 0;
  // Before the question; false stops (the window has said why).
  virtual bool mayFinalize() { return true; }
  // After the question, before the closing row; false stops.
  virtual bool readyToClose(const QDate&) { return true; }
  // After the closing row is written.
  virtual void afterClosing(const QDate&) {}
  // The day proposed on opening; the default: the day after the last closed day (after today
  // when none is closed), past the skipped days.
  virtual QDate proposal() const;
  // Days from a closed day to the next one proposed; the default: seven for the weekly.
  virtual int nextStep() const;

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  ClosedDates closings() const { return ClosedDates(type_, WorkingYear::current()); }
  // Finalize disabled, and why, in the window.
  void disableFinalize(const QString& why);
  // A label that shows each of `texts` in turn, wide enough for the longest.
  static void roomFor(QLabel* label, const QStringList& texts);
  // Controls of a window's own go here, below the day.
  QVBoxLayout* body;

 private:
  void showDay(const QDate& d);
  void setBusy(bool b);
  void closed(int outcome, const QString& error, bool alreadyClosed);
  QString type_;
  Texts texts_;
  QDate day_;
  bool busy_ = false;
  bool loaded_ = false;
  WorkerRun* run_;
  RunStop* stop_;
};

}  // namespace circ

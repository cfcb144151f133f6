#pragma once
// The transfer window: the window's own choices above a FlagGrid of pending rows (all chosen
// when listed), Select All / DeSelect All, Show (F5), Transfer and Close (F9, Esc), and a
// progress bar. A transfer writes on a worker over a connection of its own (WorkerRun) while the
// window stays live and the bar shows the rows done; meanwhile its buttons do nothing, Cancel (or
// Esc) stops it, and closing the window stops it first and closes once it has stopped. A
// stopped transfer lists the rows again: what is still listed was not transferred. While rows are
// listed on the worker, Select All, DeSelect All, Show and Transfer are disabled and a double
// click on the grid gives no mark. A listing stopped before any rows were laid leaves the bar
// saying so; Show (F5), or a click on a transfer date that lists on change, lists again.
// A window declares its choices and columns, lists its rows and transfers the chosen ones.
// Amendment transfers take a transfer date (DtAmend, with its week-day name in LbDate) and
// mark the rows to post 0, held back 1, posted 2.
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "common/ui/FlagGrid.h"

namespace circ {

class Db;
class RunStop;
class WorkerRun;

// Said when a transfer was stopped (the rows are listed again unless the window closes).
extern const QString kTransferStopped;

class TransferForm : public QWidget {
  Q_OBJECT
 public:
  ~TransferForm() override;

  void Show();
  void Transfer();
  void SelectAll();
  void DeSelectAll();
  bool busy() const { return busy_; }
  // Waits, handling events, until no transfer or listing works.
  void waitForTransfer();
  // A listing that works is stopped and waited for (a transfer goes on): true when nothing works.
  bool stopListing();

  QLabel* LbHeading;
  FlagGrid* grid;
  QPushButton* CmShow;
  QPushButton* CmTransfer;
  QPushButton* CmClose;
  QPushButton* CmCancel;  // enabled while a transfer works
  QPushButton* CmSelectAll;
  QPushButton* DeSelectAll_;
  QProgressBar* PBar;
  QDateEdit* DtAmend = nullptr;  // with useTransferDate
  QLabel* LbDate = nullptr;      // the transfer date's week day, when asked for

 protected:
  TransferForm(const QString& caption, const QString& heading, const QString& gridName,
               const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
               const QString& transferCaption);

  // The pending rows, each with its flag column filled; the base chooses them all. Listed on the
  // window's thread: a window whose list can hold a row per agent gives a listJob instead.
  virtual QVector<QStringList> listRows() { return {}; }
  // A listing read on the worker: `read` runs there over the worker's connection, made on the
  // window's thread from the window's values (it touches no widget); `rows` follows on the
  // window's thread once it has read and gives the grid's rows. Without `read` the rows are
  // listRows'. A stopped listing says nothing and leaves the grid as it was (the bar says it
  // was stopped when nothing had been listed yet).
  struct ListJob {
    std::function<void(Db& db)> read;
    std::function<QVector<QStringList>()> rows;
  };
  virtual ListJob listJob() { return {}; }
  // After the list was shown (totals, for example).
  virtual void afterShow() {}
  // Before anything is written: the questions and checks. Stop leaves the list as it is,
  // ShowAgain lists the rows anew without writing.
  enum class Confirm { Go, Stop, ShowAgain };
  virtual Confirm confirm(const QVector<int>& chosen) = 0;
  // What a transfer of the chosen rows (row numbers of the grid) does, made on the window's
  // thread from the rows' values. `write` runs on the worker over its own connection and touches
  // no widget (a message it asks for shows once it has ended), calling `progress` after each row;
  // `after` follows on the window's thread once it has written (not after a failure or a stop).
  struct TransferJob {
    std::function<void(Db& db, const std::function<void(int done)>& progress)> write;
    std::function<void()> after;
  };
  virtual TransferJob transferJob(const QVector<int>& chosen) = 0;
  // After a transfer that wrote: Show runs again unless this returns false.
  virtual bool showAfterTransfer() const { return true; }

  QGridLayout* choices() const { return choices_; }
  // The flag value of a chosen row (1 unless set); the other of 0 and 1 holds a row back.
  void setChosenFlag(int flag) {
    chosen_ = flag;
    grid->model()->setChosenFlag(flag);
  }
  int chosenFlag() const { return chosen_; }
  // The rows to post are all listed on opening: no Select All, DeSelect All or Show buttons.
  void withoutListButtons();
  // A transfer date beside "Transfer Date", starting at `proposed`; `weekDayName` adds LbDate;
  // `refillOnChange` lists the rows anew whenever the date changes.
  void useTransferDate(const QDate& proposed, bool weekDayName, bool refillOnChange);
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool onKey(class QKeyEvent* e, QWidget* receiver);
  // The listed rows into the grid, each chosen; `date` is the transfer date they were listed for.
  void lay(QVector<QStringList> rows, const QDate& date);
  // While a listing works the buttons that act on the rows are disabled (Cancel stays), as they
  // were once it has ended.
  void holdButtons(bool on);
  // The transfer date back at the date of the rows listed, its week day with it.
  void showListedDate();
  QGridLayout* choices_;
  QDate listedDate_;  // the transfer date of the rows in the grid (none before a listing)
  bool listed_ = false;  // rows were laid once (a stopped first listing leaves none)
  bool stoppedShown_ = false;  // the bar says a listing was stopped before any was laid
  bool busy_ = false;
  bool listing_ = false;  // the run that works is a listing
  QList<bool> heldEnabled_;         // Select All, DeSelect All, Show and Transfer before a listing
  QPushButton* refocus_ = nullptr;  // the held button that had the keyboard as the listing began
  int chosen_ = 1;
  bool centred_ = false;
  WorkerRun* run_;
  RunStop* stop_;
};

}  // namespace circ

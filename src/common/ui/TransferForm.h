#pragma once
// The transfer window: the window's own choices above a FlagGrid of pending rows (all chosen
// when listed), Select All / DeSelect All, Show (F5), Transfer and Close (F9, Esc), and a
// progress bar. While a transfer works the window is busy: its buttons and Close do nothing.
// A window declares its choices and columns, lists its rows and transfers the chosen ones.
// Amendment transfers take a transfer date (DtAmend, with its week-day name in LbDate) and
// mark the rows to post 0, held back 1, posted 2.
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include "common/ui/FlagGrid.h"

namespace circ {

class TransferForm : public QWidget {
  Q_OBJECT
 public:
  ~TransferForm() override;

  void Show();
  void Transfer();
  void SelectAll();
  void DeSelectAll();
  bool busy() const { return busy_; }

  QLabel* LbHeading;
  FlagGrid* grid;
  QPushButton* CmShow;
  QPushButton* CmTransfer;
  QPushButton* CmClose;
  QPushButton* CmSelectAll;
  QPushButton* DeSelectAll_;
  QProgressBar* PBar;
  QDateEdit* DtAmend = nullptr;  // with useTransferDate
  QLabel* LbDate = nullptr;      // the transfer date's week day, when asked for

 protected:
  TransferForm(const QString& caption, const QString& heading, const QString& gridName,
               const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
               const QString& transferCaption);

  // The pending rows, each with its flag column filled; the base chooses them all.
  virtual QVector<QStringList> listRows() = 0;
  // After the list was shown (totals, for example).
  virtual void afterShow() {}
  // Before anything is written: the questions and checks. Stop leaves the list as it is,
  // ShowAgain lists the rows anew without writing.
  enum class Confirm { Go, Stop, ShowAgain };
  virtual Confirm confirm(const QVector<int>& chosen) = 0;
  // Transfers the chosen rows (row numbers of the grid); `progress` after each.
  virtual void transferRows(const QVector<int>& chosen, const std::function<void(int done)>& progress) = 0;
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

 private:
  bool onKey(class QKeyEvent* e, QWidget* receiver);
  QGridLayout* choices_;
  bool busy_ = false;
  int chosen_ = 1;
  bool centred_ = false;
};

}  // namespace circ

#pragma once
// The transfer window: the window's own choices above a FlagGrid of pending rows (all chosen
// when listed), Select All / DeSelect All, Show (F5), Transfer and Close (F9, Esc), and a
// progress bar. While a transfer works the window is busy: its buttons and Close do nothing.
// A window declares its choices and columns, lists its rows and transfers the chosen ones.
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
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool onKey(class QKeyEvent* e, QWidget* receiver);
  QGridLayout* choices_;
  bool busy_ = false;
  bool centred_ = false;
};

}  // namespace circ

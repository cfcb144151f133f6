#pragma once
// The priority-reorder window: a list of names with their priorities, Up and Down that move a
// name (and its code) one place while the priorities stay with the places, Reset that numbers
// the places on from a start value, and Save that writes every listed priority in one
// transaction. A window of this kind declares its captions and its PriorityTarget; windows with
// controls of their own (a route tree ...) add them to sidePanel() and topRow(). The save runs on
// a worker (WorkerRun): rows another workstation holds are waited for while the window repaints
// and the bar counts the rows written; Cancel or Esc stop it with nothing stored, and closing
// the window stops it and closes once it has stopped.
#include <QPointer>
#include <QWidget>

#include "common/core/PriorityStore.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace circ {

class RunStop;
class WorkerRun;

class PriorityReorderForm : public QWidget {
  Q_OBJECT
 public:
  // `columnHeaders`: the headings of the name and priority columns.
  PriorityReorderForm(const QString& heading, const QString& resetCaption, const QStringList& columnHeaders,
                      QWidget* parent = nullptr);

  // Reads the list again from the table (unsaved moves are dropped).
  void FillList();
  void CmUp_Click();
  void CmDown_Click();
  void CmReset_Click();
  void CmSave_Click();
  bool isSaving() const;
  // Waits, handling events, until the save has ended and its outcome is on the window.
  void waitForSave();

  // The listed rows: from the first row down to the first row without a name.
  QList<PriorityRow> listedRows() const;

  // Columns of GrPriority: 0 hidden, then name, priority and the hidden code.
  enum Column { ColName = 1, ColPriority = 2, ColCode = 3 };

  QLabel* LbHeading;
  QTableWidget* GrPriority;
  QLineEdit* TxPriority;
  QPushButton* CmReset;
  QPushButton* CmUp;
  QPushButton* CmDown;
  QPushButton* CmSave;
  QPushButton* CmClose;
  QProgressBar* PBar;
  QPushButton* CmCancel;  // shown while a save works; stops it

 protected:
  // The table and scope the list covers, asked at every fill and save.
  virtual PriorityTarget target() const = 0;
  // Places for a window's own controls: left of the list, and above it.
  QBoxLayout* sidePanel() const { return side_; }
  QBoxLayout* topRow() const { return top_; }
  void showEvent(QShowEvent* e) override;

 private:
  // A refusal of the list's save rule: its row chosen, its message told.
  void showRefusal(const PriorityStore::PriorityRefusal& r);
  void saving(bool on);
  void resetRows();
  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);
  void exchange(int a, int b);

  QBoxLayout* side_;
  QBoxLayout* top_;
  // The list as read (its save compares the stored rows with it); nothing after a failed read.
  ShownRecord shown_;
  bool centred_ = false;
  WorkerRun* save_;
  RunStop* saveStop_;
  QPointer<QWidget> focusBefore_;  // where the keyboard was when the save started
};

}  // namespace circ

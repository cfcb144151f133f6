#pragma once
// The holidays of the working unit and product: days are added to and removed from a list in
// memory, and "Save Holidays" replaces the stored list by it. The save runs on a worker
// (WorkerRun): days another workstation is saving are waited for while the window repaints, a
// bar moving; Esc stops it with nothing stored, and closing the window (Cancel) stops it and
// closes once it has stopped.
#include <QPointer>
#include <QWidget>

#include "common/core/ShownRecord.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace circ {

class HolidayList;
class RunStop;
class WorkerRun;

class frmHoliday : public QWidget {
  Q_OBJECT
 public:
  explicit frmHoliday(QWidget* parent = nullptr);

  // Reads the stored list again (unsaved changes are dropped) and picks today.
  void FillHolidayGrid();
  void CmAdd_Click();
  void CmUpdate_Click();
  bool isSaving() const;
  // Waits, handling events, until the save has ended and its outcome is on the window.
  void waitForSave();
  void GrHolidays_DblClick(int row);

  HolidayList* list() const { return list_; }

  QLabel* LbHeading;
  QDateEdit* DtHoliday;
  QLabel* LbDate;
  QCheckBox* ChAffRec;
  QLineEdit* TxDescription;
  QPushButton* CmAdd;
  QPushButton* CmUpdate;
  QPushButton* CmCancel;
  QTableView* GrHolidays;
  QProgressBar* PbSave;  // shown while a save works

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showPickedDay();
  void saving(bool on);
  HolidayList* list_;
  bool readFailed_ = false;  // the last fill could not read the stored list
  ShownRecord shown_;        // the stored list as the last fill read it (a save compares it)
  WorkerRun* save_;
  RunStop* saveStop_;
  QPointer<QWidget> focusBefore_;  // where the keyboard was when the save started
};

}  // namespace circ

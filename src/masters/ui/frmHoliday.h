#pragma once
// The holidays of the working unit and product: days are added to and removed from a list in
// memory, and "Save Holidays" replaces the stored list by it.
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace circ {

class HolidayList;

class frmHoliday : public QWidget {
  Q_OBJECT
 public:
  explicit frmHoliday(QWidget* parent = nullptr);

  // Reads the stored list again (unsaved changes are dropped) and picks today.
  void FillHolidayGrid();
  void CmAdd_Click();
  void CmUpdate_Click();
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

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showPickedDay();
  HolidayList* list_;
  bool readFailed_ = false;  // the last fill could not read the stored list
};

}  // namespace circ

#pragma once
// The week-day amendment list: a unit's standing week-day changes in the list sheet, narrowed
// to one field promoter's or sub-edition's agents when a code is chosen; F2 opens the amendment
// window on the unit's first open day.
#include <QComboBox>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"

namespace circ {

class frmAutoAmentmendList : public SheetListForm {
  Q_OBJECT
 public:
  frmAutoAmentmendList();

  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  QComboBox* CbCategory;
  QLineEdit* TxCategoryCode;
  QLineEdit* TxCategoryName;
  QPushButton* CmSearch;

 protected:
  RowsReader listReader() override;
  QString exportName() const override;
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void categoryLookup();
};

}  // namespace circ

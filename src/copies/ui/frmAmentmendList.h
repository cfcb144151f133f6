#pragma once
// The amendment list: the amendments of a unit and a day in the list sheet; New opens the
// amendment window on the first open day, a double click shows a listed amendment there
// while the list shows that day; the amendment window writes what it saves below the list.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"

namespace circ {

class frmAmentmendList : public SheetListForm {
  Q_OBJECT
 public:
  frmAmentmendList();

  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  QDateEdit* TxDate;
  QDateEdit* DtTo;
  QLineEdit* TxAgentCode;
  QLabel* LbAgentName;
  QLineEdit* TxScheme;
  QLabel* LbSchemeName;
  QCheckBox* ChDrop;
  QCheckBox* ChAuto;

  void openRow(int row) override;

 protected:
  RowsReader listReader() override;
  QString exportName() const override;
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

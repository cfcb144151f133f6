#pragma once
// The free copy list: the entries of the working unit and product by kind, state and a search
// text; F5, Enter in the search box or a click on a filter fills it; a double click opens the
// entry, New begins one in the free copy window.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/ui/SheetListForm.h"

namespace circ {

class frmFreeCopyDetailsList : public SheetListForm {
  Q_OBJECT
 public:
  frmFreeCopyDetailsList();

  QRadioButton *OptAll, *OptFree, *OptBillableFree;
  QCheckBox *ChActive, *ChInactive, *ChEndFlag;
  QLineEdit* TxSearch;

  // A double click on a sheet row: its entry in the free copy window.
  void openRow(int row) override;

 protected:
  RowsReader listReader() override;
  QString exportName() const override { return QStringLiteral("Free Copy Details List"); }
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

#pragma once
// One territory officer of the working unit and product: shown, created (its code from the
// unit's series "INSP_<unit>", names unique in every unit) or edited. Opened from the officer
// list, which hands the officer over in SelectedCode.
#include "common/ui/EntryForm.h"

namespace circ {

class frmFieldInspectorMaster : public EntryForm {
  Q_OBJECT
 public:
  frmFieldInspectorMaster();
  QLabel* LbInspectorCode;
  QLineEdit *TxInspectorName, *Txaddress1, *TxAddress2, *TxAddress3, *TxPhone;

  QStringList listRow() const override;

 protected:
  QString table() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
  Query codeInUse(const QString& code) const override;
  bool loadRecord(const QString& key) override;
};

}  // namespace circ

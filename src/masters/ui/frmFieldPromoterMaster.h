#pragma once
// One field promoter of the working unit: shown, created (typed code, unique in every unit and
// product) or edited (the code stays: agents, receipts and cheques point to it). Opened from
// the promoter list, which hands the promoter over in SelectedCode.
#include "common/ui/EntryForm.h"

namespace circ {

class frmFieldPromoterMaster : public EntryForm {
  Q_OBJECT
 public:
  frmFieldPromoterMaster();
  QLineEdit *TxPromoterCode, *TxShortName, *TxPromoterName, *Txaddress1, *TxAddress2, *TxAddress3, *TxPhone;
  QLineEdit *TxProductCode, *TxProductName, *TxInspectorCode, *TxInspectorName;

  QStringList listRow() const override;

 protected:
  QString table() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  bool loadRecord(const QString& key) override;
  void rememberLoaded() override;
};

}  // namespace circ

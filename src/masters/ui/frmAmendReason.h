#pragma once
// The reasons an amendment or other-sales order can quote, per unit; codes from AMDR_DOZ.
#include "common/ui/MasterForm.h"

namespace circ {

class frmAmendReason : public MasterForm {
  Q_OBJECT
 public:
  frmAmendReason();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  GridView* GrReason;

 protected:
  QString table() const override;
  Query gridQuery() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

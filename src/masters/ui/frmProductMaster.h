#pragma once
// Products: typed code, name and billing cycle. Only product maintainers add or change them.
#include <QComboBox>

#include "common/ui/MasterForm.h"

namespace circ {

class frmProductMaster : public MasterForm {
  Q_OBJECT
 public:
  frmProductMaster();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QComboBox* CbCycle;
  GridView* GrProduct;

 protected:
  QString table() const override;
  Query gridQuery() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
};

}  // namespace circ

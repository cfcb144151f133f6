#pragma once
// User groups; codes from the series GRP_<unit>, names unique within a unit.
#include "common/ui/MasterForm.h"

namespace circ {

class frmUserGroups : public MasterForm {
  Q_OBJECT
 public:
  frmUserGroups();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  GridView* GrUser;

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

#pragma once
// The panchayaths of the working unit, each under a thaluk picked through its district.
#include "masters/ui/LocationForm.h"

namespace circ {

class frmPanchayath : public LocationForm {
  Q_OBJECT
 public:
  frmPanchayath();
  QLineEdit* TxThalukCode;
  QLineEdit* TxThalukName;
  GridView* GrPanchayath;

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

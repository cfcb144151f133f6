#pragma once
// The thaluks of the working unit, each under a district.
#include "masters/ui/LocationForm.h"

namespace circ {

class frmThaluk : public LocationForm {
  Q_OBJECT
 public:
  frmThaluk();
  GridView* GrThaluk;
  // The district of the record being edited, as loaded.
  QString OldDistrictCode;

 protected:
  QString table() const override;
  Query gridQuery() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
  void rememberLoaded() override;
};

}  // namespace circ

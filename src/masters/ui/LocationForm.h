#pragma once
// Thaluks and panchayaths: typed codes kept per unit, placed under a district picked with F1.
#include "common/core/WorkingContext.h"
#include "common/ui/MasterForm.h"

namespace circ {

class LocationForm : public MasterForm {
  Q_OBJECT
 public:
  QLineEdit* TxCode = nullptr;
  QLineEdit* TxName = nullptr;
  QLineEdit* TxDistrictCode = nullptr;
  QLineEdit* TxDistrictName = nullptr;

 protected:
  // The code, name and district boxes; the caller's own boxes follow.
  void addLocationBoxes(const QString& nameLabel);
  // The unit's row with the code shown: codes are stored exactly as typed.
  ColumnValues updateKeyFor(const QString& codeColumn) const {
    return {{"unit_code", ctx().UnitCode}, {codeColumn, TxCode->text()}};
  }
};

}  // namespace circ

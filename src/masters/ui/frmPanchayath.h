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
  CIRC_MASTER_DECLARATIONS
};

}  // namespace circ

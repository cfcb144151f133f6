#pragma once
// The areas of the working unit and product, each in an area group; codes from the series
// AR_<product>_<unit>. Saves in any financial year.
#include "common/ui/MasterForm.h"

namespace circ {

class frmAreaMaster : public MasterForm {
  Q_OBJECT
 public:
  frmAreaMaster();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QLineEdit* TxRouteCode;  // the area group
  QLineEdit* TxRouteName;
  GridView* GrArea;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

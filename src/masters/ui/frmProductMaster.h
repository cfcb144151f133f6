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
  CIRC_MASTER_DECLARATIONS
};

}  // namespace circ

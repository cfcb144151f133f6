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
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

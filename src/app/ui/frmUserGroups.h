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
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

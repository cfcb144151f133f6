#pragma once
// The sub-editions of the working unit and product; codes typed by the user, unique in the
// whole table. Saves in any financial year.
#include "common/ui/MasterForm.h"

namespace circ {

class frmSubEditionMaster : public MasterForm {
  Q_OBJECT
 public:
  frmSubEditionMaster();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QLineEdit* TxUnitCode;  // the working unit, shown and stored; never typed
  QLineEdit* TxUnitName;
  GridView* GrEdition;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

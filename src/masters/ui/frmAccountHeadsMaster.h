#pragma once
// The journal-entry heads, debit or credit, of all units; codes from JE_CODE. Only the
// account-head maintainers change them, and only in the default financial year.
#include <QRadioButton>

#include "common/ui/MasterForm.h"

namespace circ {

class frmAccountHeadsMaster : public MasterForm {
  Q_OBJECT
 public:
  frmAccountHeadsMaster();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QRadioButton* OpDebit;
  QRadioButton* OpCredit;
  GridView* GrAccountHeads;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;

 private:
  int drCr() const { return OpDebit->isChecked() ? 0 : 1; }
};

}  // namespace circ

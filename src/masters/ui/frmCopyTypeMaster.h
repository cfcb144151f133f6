#pragma once
// Copy types: one list for every unit and product, with codes from the series COPY_NO and a
// class (sale, scheme, free). Types are added and renamed or reclassed here; none is deleted.
#include <QComboBox>

#include "common/ui/MasterForm.h"

namespace circ {

class frmCopyTypeMaster : public MasterForm {
  Q_OBJECT
 public:
  frmCopyTypeMaster();
  void ClearFields() override;
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QComboBox* CbType;
  GridView* GrProfile;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
};

}  // namespace circ

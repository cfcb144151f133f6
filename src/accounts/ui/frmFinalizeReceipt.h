#pragma once
// Closes one receipt day of the working unit and product.
#include "common/ui/FinalizeForm.h"

namespace circ {

class frmFinalizeReceipt : public FinalizeForm {
  Q_OBJECT
 public:
  frmFinalizeReceipt();

 protected:
  bool isSkippedDay(const QDate& day) const override;
  void showEvent(QShowEvent* e) override;
};

}  // namespace circ

#pragma once
// Closes one day of post-dated cheques of the working unit and product.
#include "common/ui/FinalizeForm.h"

namespace circ {

class frmFinalizePDC : public FinalizeForm {
  Q_OBJECT
 public:
  frmFinalizePDC();

 protected:
  bool isSkippedDay(const QDate& day) const override;
  // Cheque days close one by one, whatever the product's bill cycle.
  int nextStep() const override { return 1; }
};

}  // namespace circ

#pragma once
// The print order register: the working unit's print order day by day over a range.
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

class frmrptPrintOrderRegister : public PrintOrderRangeForm {
  Q_OBJECT
 public:
  frmrptPrintOrderRegister();

 protected:
  void layOut() override;
  void build() override;
};

}  // namespace circ

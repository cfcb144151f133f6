#pragma once
// The consolidated print order: every unit of the user, day by day over a range.
#include "printorder/ui/PrintOrderRangeForm.h"

class QCheckBox;

namespace circ {

class frmrptPrintOrderCons : public PrintOrderRangeForm {
  Q_OBJECT
 public:
  frmrptPrintOrderCons();
  QCheckBox* ChStall;

 protected:
  void layOut() override;
  void build() override;
};

}  // namespace circ

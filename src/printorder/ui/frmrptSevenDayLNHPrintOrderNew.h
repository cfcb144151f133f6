#pragma once
// The multi-day print order ("Multi Days PrintOrder"): the copy types by six boxes, agents or
// stalls, the character from a list; a unit is required.
#include "printorder/ui/MultiDayForm.h"

namespace circ {

class frmrptSevenDayLNHPrintOrderNew : public MultiDayForm {
  Q_OBJECT
 public:
  frmrptSevenDayLNHPrintOrderNew();
};

}  // namespace circ

#pragma once
// The unsold print order ("Unsold Print Order"): per agent and date the copies, the copies
// returned against that date's issue and their share, in blocks of rows "S", "U" and "%" under
// promoter, edition or area groups. Copy types by six boxes, agents or stalls, the character
// from a list; Export writes the visible tab.
#include "printorder/ui/MultiDayForm.h"

namespace circ {

class frmrptSevenDayUnsoldPrintOrderII : public MultiDayForm {
  Q_OBJECT
 public:
  frmrptSevenDayUnsoldPrintOrderII();
};

}  // namespace circ

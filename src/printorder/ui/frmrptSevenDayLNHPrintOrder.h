#pragma once
// The older multi-day print order: no area, no automatic-amendment box, no bonus copy, no Avoid
// Zero; every agent group of the unit in its group lookup. No menu entry opens it; the main
// window's Export pop-up reaches its exports. It also prints its despatch sheet as the despatch
// list ("dlist").
#include "printorder/ui/MultiDayForm.h"

namespace circ {

class frmrptSevenDayLNHPrintOrder : public MultiDayForm {
  Q_OBJECT
 public:
  frmrptSevenDayLNHPrintOrder();

  // Writes the despatch sheet as the despatch list and hands it to the spooler.
  void PrintDespatchList();
};

}  // namespace circ

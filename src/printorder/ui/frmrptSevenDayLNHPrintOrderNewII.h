#pragma once
// The scheme-wise multi-day print order ("Multi Days PrintOrder - Scheme Wise"): every copy type
// of the copy-type master in a tick grid beside the summary sheet, the character as free text.
// A click in the summary sheet shows or hides the grid; the option at the grid's corner crosses
// every row, its double click ticks them all again.
#include "printorder/ui/MultiDayForm.h"

class QFrame;
class QRadioButton;

namespace circ {

class frmrptSevenDayLNHPrintOrderNewII : public MultiDayForm {
  Q_OBJECT
 public:
  frmrptSevenDayLNHPrintOrderNewII();
  QFrame* FrProducts;
  QRadioButton* OpSwitch;

 protected:
  void summaryClicked() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace circ

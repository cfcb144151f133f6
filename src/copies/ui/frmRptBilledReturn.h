#pragma once
// The billed-returns report: returns by their document date over a range, valued at the
// working product's return rates, narrowed to a promoter's agents or to one agent.
#include "copies/ui/ReturnReportForm.h"

namespace circ {

class frmRptBilledReturn : public ReturnReportForm {
  Q_OBJECT
 public:
  frmRptBilledReturn();
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;

 protected:
  SheetWriter sheetWriter() override;
  void codeLookup() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

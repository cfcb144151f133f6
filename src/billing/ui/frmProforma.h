#pragma once
// Generate Proforma Invoice: the weekly proforma of the ticked proforma products (or one agent),
// then its outstanding, trial balance and analyses as their boxes are ticked.
#include "billing/core/BillRun.h"
#include "billing/ui/BillGenerationForm.h"

namespace circ {

class frmProforma : public BillGenerationForm {
  Q_OBJECT
 public:
  frmProforma();

  QCheckBox *ChBill, *ChOs, *ChTrialBalance, *ChMISPromoter, *ChMISUnit, *ChMISArea;
  QPushButton* CmSwitch;

 protected:
  // RunProformaSteps: the ticked steps in their fixed order.
  void RunSteps() override;

 private:
  // The ticked steps after the invoice run, each on the run's own connection.
  void runPostings();
  BillRequest request() const override;
  // Ticks or unticks every product, alternately for the program's lifetime.
  void switchAll();
};

}  // namespace circ

#pragma once
// Generate Bill: the bill run of the chosen period for the ticked products (or one agent), then
// the postings and analyses of the period as their boxes are ticked.
#include "billing/core/BillRun.h"
#include "billing/ui/BillGenerationForm.h"

namespace circ {

class frmGenerateBill : public BillGenerationForm {
  Q_OBJECT
 public:
  frmGenerateBill();

  QCheckBox *ChBill, *ChOs, *ChTrialBalance, *ChControl, *ChMISArea, *ChMISUnit, *ChAccTB, *ChUpdateRate;
  QPushButton* CmDelete;

 protected:
  void RunSteps() override;
  void periodChanged(bool fromDate) override;

 private:
  void applyInterestRule();
  // The ticked postings, each on the run's own connection, then completion.
  void runPostings();
  BillRequest request() const override;
  void completed();
  // Delete Bill: the period's bills of the ticked products, no question asked.
  void DeleteBill();
};

}  // namespace circ

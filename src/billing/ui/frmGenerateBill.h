#pragma once
// Generate Bill: the bill run of the chosen period for the ticked products (or one agent), then
// the postings and analyses of the period as their boxes are ticked.
#include "billing/core/BillRun.h"
#include "common/ui/GenerationForm.h"

namespace circ {

class frmGenerateBill : public GenerationForm {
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
  // The bill run; `then` follows when it has ended (at once when it is refused or not asked).
  void GenerateBill(std::function<void()> then);
  // The ticked postings from the `from`th on, each on the run's own connection, then completion.
  void runPostings(std::size_t from);
  BillRequest request() const;
  void completed();
};

}  // namespace circ

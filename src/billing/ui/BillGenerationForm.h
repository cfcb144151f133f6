#pragma once
// What the bill windows share on GenerationForm: a bill run of the window's request under the
// rules of the window, and the ticked posting steps run one after another on the worker.
#include "billing/core/BillPostings.h"
#include "common/ui/GenerationForm.h"

namespace circ {

// Follows a step's failure once the same Generate had stored something before it.
extern const QString kEarlierStepsStayStored;

struct PostingStep {
  QCheckBox* box;
  std::function<PostingOutcome(Db& db, const BillRequest& req, const BillProgress& progress)> run;
};

class BillGenerationForm : public GenerationForm {
  Q_OBJECT
 public:
  using GenerationForm::GenerationForm;

 protected:
  // The window's values when a step starts.
  virtual BillRequest request() const = 0;
  // Checks the request here, then on the worker checks the rates, closes the period's sources and
  // runs; `then` follows a refusal and a completed run, and a failed one too when `afterFailure`.
  void runBill(const BillRules& rules, std::function<void()> then, bool afterFailure);
  // The ticked, enabled steps from the `from`th on; a refusal is shown and the next step runs, a
  // failure ends the chain; `completed` after the last.
  // After a run of the chain ended: when a stop was asked, says how it ended (true: the chain
  // ends here).
  bool endedByStop(const QString& error);
  void runPostingSteps(std::shared_ptr<const std::vector<PostingStep>> steps, std::size_t from,
                       std::function<void()> completed);

 private:
  // Whether the chain running now has stored something (the bill run or a step): a later step's
  // failure says it stays stored.
  bool chainStored_ = false;
};

}  // namespace circ

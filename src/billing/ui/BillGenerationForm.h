#pragma once
// What the bill windows share on GenerationForm: a bill run of the window's request under the
// rules of the window, and the ticked posting steps run one after another on the worker.
#include "billing/core/BillPostings.h"
#include "common/ui/GenerationForm.h"

namespace circ {

// Follows a step's failure once the same Generate had stored something before it.
extern const QString kEarlierStepsStayStored;
// Said below a bill run's failure once the run had closed the period's entries (%1 its last day).
extern const QString kClosedSourcesStay;
// In its place when the run's commit lost its answer: the bills may be stored.
extern const QString kClosedSourcesStayBillsInDoubt;
extern const QString kStoppedAfterClosingSources;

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
  // What the chain ending now did: `completed` when every step it ran ended well, else which
  // steps did their work and which were refused or failed (their boxes' captions).
  QString chainOutcome(const QString& completed) const;
  // The chain ended (completed, failed or stopped): what it did is forgotten, and the steps'
  // progress text gives way to the window's caption unless `restore` is false.
  void chainEnded(bool restore = true);

 private:
  // Whether the chain running now has stored something (the bill run or a step): a later step's
  // failure says it stays stored.
  bool chainStored_ = false;
  // The steps of the chain so far, in the order they ran: the box's caption, and whether it
  // did its work.
  std::vector<std::pair<QString, bool>> outcomes_;
  void noteStep(const QCheckBox* box, bool done);
};

}  // namespace circ

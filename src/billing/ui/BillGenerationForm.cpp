#include "billing/ui/BillGenerationForm.h"

#include "billing/core/BillRun.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"

namespace circ {

// The closing of the period's entries is a save of its own, before the run's: it stays when the
// run fails, so the clerk is told that entries of the period are refused now, and how the month
// is billed once the fault is mended.
const QString kClosedSourcesStay = QStringLiteral(
    "No bill of the period was stored. Before it wrote the bills the run closed the receipts, amendments and "
    "journals dated up to %1, and that closing stays: no such entry dated in the period can be added now. Once the "
    "fault is mended, Generate the bill of this period again: it bills the month, each entry once.");

// A run whose commit lost its answer may have stored its bills: the closing stays all the same.
const QString kClosedSourcesStayBillsInDoubt = QStringLiteral(
    "Before it wrote the bills the run closed the receipts, amendments and journals dated up to %1, and that "
    "closing stays: no such entry dated in the period can be added now. Whether the bills were stored is not "
    "known: look at the period's bills before you Generate the bill of this period again.");

// A run stopped after that closing stored no bill, but the closing stays all the same.
const QString kStoppedAfterClosingSources = QStringLiteral(
    "The run was stopped: no bill of the period was stored. Before it wrote the bills the run closed the receipts, "
    "amendments and journals dated up to %1, and that closing stays: no such entry dated in the period can be added "
    "now. Generate the bill of this period again to bill it: it bills the month, each entry once.   ");

const QString kEarlierStepsStayStored =
    QStringLiteral("What this Generate had stored before this step stays stored; the steps after it were not run.   ");

void BillGenerationForm::noteStep(const QCheckBox* box, bool done) {
  if (box) outcomes_.emplace_back(box->text(), done);
}

QString BillGenerationForm::chainOutcome(const QString& completed) const {
  QStringList done, notDone;
  for (const auto& [caption, ok] : outcomes_) (ok ? done : notDone) << caption;
  if (notDone.isEmpty()) return completed;
  return QStringLiteral("Bill Generation Ended.   \r\nDone: %1.   \r\nNot done: %2.   ")
      .arg(done.isEmpty() ? QStringLiteral("nothing") : done.join(", "), notDone.join(", "));
}

void BillGenerationForm::chainEnded(bool restore) {
  outcomes_.clear();
  chainStored_ = false;
  if (restore) restoreTitle();
}

void BillGenerationForm::runBill(const BillRules& rules, std::function<void()> then, bool afterFailure) {
  chainStored_ = false;
  outcomes_.clear();
  const QCheckBox* billBox = step(QStringLiteral("ChBill"));
  BillRequest req = request();
  try {
    BillRun run(Db::shared(), req, rules);
    if (const BillRefusal no = run.checkRequest()) {
      no.information ? info(no.text) : critical(no.text);
      noteStep(billBox, false);
      then();
      return;
    }
    req = run.request();
  } catch (const DbError& e) {
    critical(e.text());
    noteStep(billBox, false);
    if (afterFailure) then();
    else chainEnded();
    return;
  }
  auto refused = std::make_shared<BillRefusal>();
  auto closed = std::make_shared<std::atomic_bool>(false), billed = std::make_shared<std::atomic_bool>(false);
  runInBackground(
      [req, rules, refused, closed, billed](Db& db, const Progress& progress, const std::atomic_bool* stop) {
        BillRun run(db, req, rules);
        // A rate not set has the period's copies read to name the day, which takes seconds at a
        // large unit: on the worker, and refused before anything of the period is closed.
        *refused = run.checkRates();
        if (*refused) return;
        // Entries dated in the billed period are closed before the run reads them, once the run
        // has its own connection: a run that cannot connect closes nothing.
        run.finalizeSources();
        // The words name the bill and its month: a proforma invoice's run (its own closing) says
        // only its refusal.
        *closed = rules.closingType == QLatin1String("BILL");
        run.run(progress, stop);
        *billed = true;
      },
      [this, then, afterFailure, refused, closed, billed, billBox, periodEnd = req.to](const QString& error) {
        // Refused, nothing of the run was stored, even when a stop came too late to end it; a
        // stop still ends the Generate.
        if (error.isEmpty() && *refused) {
          refused->information ? info(refused->text) : critical(refused->text);
          noteStep(billBox, false);
          if (!stopAsked()) then();
          else chainEnded();
          return;
        }
        // A stop ends the whole Generate: no step after the run starts, no completion is said.
        // Stopped before its bills were stored: what stays stored is the closing alone.
        if (stopAsked() && *closed && !*billed && error == kRunStoppedAfterStoring) {
          critical(kStoppedAfterClosingSources.arg(periodEnd.toString("dd-MMM-yyyy")));
          chainEnded();
          return;
        }
        // Stopped while its commit lost its answer: the bills may be stored, the closing stays.
        if (stopAsked() && *closed && error.startsWith(kSaveInDoubt)) {
          critical(error + QStringLiteral("\r\n\r\n") + kClosedSourcesStayBillsInDoubt.arg(periodEnd.toString("dd-MMM-yyyy")));
          chainEnded();
          return;
        }
        if (endedByStop(error)) {
          chainEnded();
          return;
        }
        if (!error.isEmpty()) {
          // A commit in doubt may have stored the bills: not told as stored nothing.
          const QString& stays = error.startsWith(kSaveInDoubt) ? kClosedSourcesStayBillsInDoubt : kClosedSourcesStay;
          critical(*closed ? error + QStringLiteral("\r\n\r\n") + stays.arg(periodEnd.toString("dd-MMM-yyyy")) : error);
          noteStep(billBox, false);
          if (!afterFailure) {
            chainEnded();
            return;
          }
        } else {
          chainStored_ = true;
          noteStep(billBox, true);
        }
        then();
      });
}

bool BillGenerationForm::endedByStop(const QString& error) {
  if (!stopAsked()) return false;
  // The stop's own text (what was stored, if anything), or the run had ended well before the
  // stop could take effect: it stays stored.
  if (error.isEmpty()) info(kRunStoppedAfterStoring);
  else critical(error);
  return true;
}

void BillGenerationForm::runPostingSteps(std::shared_ptr<const std::vector<PostingStep>> steps, std::size_t from,
                                         std::function<void()> completed) {
  std::size_t k = from;
  while (k < steps->size() && !((*steps)[k].box->isEnabled() && (*steps)[k].box->isChecked())) ++k;
  if (k == steps->size()) {
    // The steps' progress texts give way to the window's caption before the last word is said
    // (which may set a caption of its own).
    restoreTitle();
    completed();
    chainEnded(false);
    return;
  }
  const BillRequest req = request();
  auto outcome = std::make_shared<PostingOutcome>();
  const auto run = (*steps)[k].run;
  runInBackground(
      [req, outcome, run](Db& db, const Progress& progress, const std::atomic_bool*) { *outcome = run(db, req, progress); },
      [this, outcome, steps, k, completed](const QString& error) {
        // After a failure (nothing of the step stored) or a stop (said what it left) the steps
        // after it do not run.
        if (!error.isEmpty()) {
          restoreTitle();
          critical(chainStored_ ? error + QStringLiteral("\r\n\r\n") + kEarlierStepsStayStored : error);
          chainEnded();
          return;
        }
        const QCheckBox* box = (*steps)[k].box;
        if (const BillRefusal& no = outcome->refusal) {
          if (outcome->plain) platform().message(no.text, Icon::None, kAppTitle);
          else no.information ? info(no.text) : critical(no.text);
          if (outcome->focusPeriod) TxPeriod->setFocus();
          noteStep(box, false);
        } else {
          chainStored_ = true;
          if (!outcome->done.isEmpty()) info(outcome->done);
          noteStep(box, true);
        }
        // Stopped once it had stored: it is said, and the steps after it do not run.
        if (stopAsked()) {
          restoreTitle();
          info(kRunStoppedAfterStoring);
          chainEnded();
          return;
        }
        runPostingSteps(steps, k + 1, completed);
      });
}

}  // namespace circ

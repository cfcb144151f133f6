/*
 * Posts the chosen rows of a transfer window on the shared connection and shows the outcome, with
 * a check that refuses an empty grid beforehand.
 */
#include "copies/ui/StagedTransferSteps.h"

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/ui/TransferForm.h"

namespace circ {

bool hasRowsToTransfer(const TransferForm& w) {
  if (w.grid->rows() > 0) return true;
  critical(QStringLiteral("No Amendmends to Update"));
  return false;
}

void transferChosenRows(TransferForm& w, StagedSource source, const CopiesScope& scope, const QVector<int>& chosen,
                        const QVector<StagedRow>& staged, const std::function<void(int)>& progress) {
  StagedTransferResult r;
  try {
    // Runs within the call, not as a job. Only NumberSeriesMissing is caught; another exception
    // reaches the caller before any flag or button has changed.
    r = transferStaged(Db::shared(), source, w.DtAmend->date(), staged, scope, progress);
  } catch (const NumberSeriesMissing&) {
    return;  // its message is shown; the transaction is rolled back
  }
  switch (r.status) {
    case StagedTransferResult::DateFinalized:
      critical(kDateFinalizedMessage);
      return;
    case StagedTransferResult::WeekDayAlreadyTransferred:
      critical(kWeekDayAlreadyTransferred);
      return;
    case StagedTransferResult::Done:
      break;
  }
  // The outcomes are in the order of `chosen`: with rows 0 and 3 chosen, `rows[1]` belongs to grid
  // row 3.
  for (int i = 0; i < chosen.size(); ++i)
    if (r.rows[i] == RowOutcome::Posted) w.grid->setFlag(chosen[i], 2);
  info(QStringLiteral("Temporary Amendments Transferred.  "));
  w.CmTransfer->setEnabled(false);
}

}  // namespace circ

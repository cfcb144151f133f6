/*
 * Lists the week-day changes due on the chosen date for transfer into amendments. The base form
 * gets its rows from pendingRows, and gridRow turns each into cells.
 */
#include "copies/ui/frmAutoAmendConfirmation.h"

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/WeekDayStore.h"

namespace circ {

frmAutoAmendConfirmation::frmAutoAmendConfirmation()
    : AmendTransferForm("Transfer Weekday Amendments", "Transfer Weekday Amendments",
                        changeColumns(3), 9, StagedSource::WeekDay, {true, true, true}) {
  setObjectName("frmAutoAmendConfirmation");
  // A date already closed for this unit, product and schema gets the message and its rows are not
  // shown.
  if (ClosedDates(FinalizeType::WeekDayAmend, scope_.unit, scope_.product, scope_.schema).hasClosing(DtAmend->date()))
    critical(kWeekDayAlreadyTransferred);
  else
    Show();
}

AmendTransferForm::PendingReader frmAutoAmendConfirmation::pendingRows() {
  return [scope = scope_, date = DtAmend->date()](Db& db) { return WeekDayStore(scope).rowsFor(db, date); };
}

QStringList frmAutoAmendConfirmation::gridRow(const ListedStagedRow& l) const {
  const StagedRow& r = l.row;
  // The cells go by position, so their order must agree with the columns given to the constructor.
  return {QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName, countCell(r.plus), countCell(r.minus),
          r.line.agentSerialNo, r.line.copyType, QString()};
}

CIRC_REGISTER_WINDOW(frmAutoAmendConfirmation);

}  // namespace circ

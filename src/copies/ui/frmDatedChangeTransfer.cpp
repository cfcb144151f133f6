#include "copies/ui/frmDatedChangeTransfer.h"

#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/DatedChangeStore.h"

namespace circ {

frmSpecAmendConfirmation::frmSpecAmendConfirmation()
    : AmendTransferForm("TransferSpecific Date  Amendments", "Transfer Specific Date Amendments",
                        changeColumns(6), 12, StagedSource::DatedChange, {true, true, true}) {
  setObjectName("frmSpecAmendConfirmation");
  Show();
}

AmendTransferForm::PendingReader frmSpecAmendConfirmation::pendingRows() {
  return [scope = scope_, date = DtAmend->date()](Db& db) { return SpecificDateStore(scope).rowsFor(db, date); };
}

QStringList frmSpecAmendConfirmation::gridRow(const ListedStagedRow& l) const {
  const StagedRow& r = l.row;
  // A change of 0 shows as a minus of 0, as every change that adds nothing does.
  return {QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName,
          r.plus > 0 ? QString::number(r.plus) : QString(), r.plus > 0 ? QString() : QString::number(r.minus),
          QString(), QString(), r.line.agentSerialNo, r.line.copyType, QString(), QString()};
}

CIRC_REGISTER_WINDOW(frmSpecAmendConfirmation);

}  // namespace circ

#include "copies/ui/frmPromoterAmendConfirmation.h"

#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/PromoterAmendmentStore.h"

namespace circ {

frmPromoterAmendConfirmation::frmPromoterAmendConfirmation()
    : AmendTransferForm("Transfer Promoter Canvassed Amendments", "Transfer Promoter Canvassed Amendments",
                        changeColumns(4), 9, StagedSource::Promoter, {true, true, true}) {
  setObjectName("frmPromoterAmendConfirmation");
  Show();
}

AmendTransferForm::PendingReader frmPromoterAmendConfirmation::pendingRows() {
  return [scope = scope_, date = DtAmend->date()](Db& db) { return PromoterAmendmentStore(scope).rowsUpTo(db, date); };
}

QStringList frmPromoterAmendConfirmation::gridRow(const ListedStagedRow& l) const {
  const StagedRow& r = l.row;
  return {QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName, QString::number(r.plus),
          QString::number(r.minus), r.line.agentSerialNo, r.line.copyType, QString(), r.code};
}

CIRC_REGISTER_WINDOW(frmPromoterAmendConfirmation);

}  // namespace circ

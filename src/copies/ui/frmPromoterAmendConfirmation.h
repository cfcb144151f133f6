#pragma once
// Transfers the canvassed changes staged up to a date: each chosen row becomes an amendment of
// the transfer date on the line's running copies, and is marked transferred.
#include "copies/ui/AmendTransferForm.h"

namespace circ {

class frmPromoterAmendConfirmation : public AmendTransferForm {
  Q_OBJECT
 public:
  frmPromoterAmendConfirmation();

 protected:
  PendingReader pendingRows() override;
  QStringList gridRow(const ListedStagedRow& r) const override;
};

}  // namespace circ

#pragma once
// Transfers the changes recorded for one day: each chosen change becomes an amendment of that
// day on the line's running copies; a change once transferred is not listed again until it is
// saved anew, while one passed over (it would take its line below 0) is listed again.
#include "copies/ui/AmendTransferForm.h"

namespace circ {

class frmSpecAmendConfirmation : public AmendTransferForm {
  Q_OBJECT
 public:
  frmSpecAmendConfirmation();

 protected:
  PendingReader pendingRows() override;
  QStringList gridRow(const ListedStagedRow& r) const override;
};

}  // namespace circ

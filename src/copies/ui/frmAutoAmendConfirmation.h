#pragma once
// Transfers the standing week-day changes of one date: each chosen line becomes an amendment
// of the date on the line's running copies, and the date is closed with its "WAMEND" row.
#include "copies/ui/AmendTransferForm.h"

namespace circ {

class frmAutoAmendConfirmation : public AmendTransferForm {
  Q_OBJECT
 public:
  frmAutoAmendConfirmation();

 protected:
  PendingReader pendingRows() override;
  QStringList gridRow(const ListedStagedRow& r) const override;
  void afterTransfer() override { setWindowTitle(" Entries Updated and Finalized"); }
};

}  // namespace circ

#pragma once
// Transfers the standing week-day changes of one date: each chosen line becomes an amendment
// of the date on the line's running copies, and the date is closed with its "WAMEND" row.
#include "common/ui/TransferForm.h"
#include "copies/core/StagedTransfer.h"

namespace circ {

class frmAutoAmendConfirmation : public TransferForm {
  Q_OBJECT
 public:
  frmAutoAmendConfirmation();

  FlagGrid* GrAmend;
  QPushButton* CmUpdate;
  QProgressBar* Pbar;

 protected:
  QVector<QStringList> listRows() override;
  Confirm confirm(const QVector<int>& chosen) override;
  void transferRows(const QVector<int>& chosen, const std::function<void(int)>& progress) override;
  bool showAfterTransfer() const override { return false; }

 private:
  CopiesScope scope_;
  QVector<ListedStagedRow> listed_;
};

}  // namespace circ

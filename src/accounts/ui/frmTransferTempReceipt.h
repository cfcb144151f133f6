#pragma once
// Takes the field staff's collections over as circulation receipts: one field user's pending
// evening-paper collections of a range of days, each chosen one a receipt of its own.
#include "accounts/core/FieldStaffTransfer.h"
#include "common/ui/FieldStaffTransferForm.h"

namespace circ {

class frmTransferTempReceipt : public FieldStaffTransferForm {
  Q_OBJECT
 public:
  frmTransferTempReceipt();

  QLabel* LbCash;
  QLabel* LbChq;

 protected:
  QVector<QStringList> listRows() override;
  void afterShow() override;
  void listCleared() override { pending_.clear(); }
  TransferJob transferJob(const QVector<int>& chosen) override;

 private:
  QVector<PendingCollection> pending_;
  bool wrote_ = false;
};

}  // namespace circ

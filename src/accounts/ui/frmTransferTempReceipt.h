#pragma once
// Takes the field staff's collections over as circulation receipts: one field user's pending
// evening-paper collections of a range of days, each chosen one a receipt of its own.
#include <QDateEdit>

#include "accounts/core/FieldStaffTransfer.h"
#include "common/ui/TransferForm.h"

namespace circ {

class frmTransferTempReceipt : public TransferForm {
  Q_OBJECT
 public:
  frmTransferTempReceipt();

  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPromoterCode;  // the user's name; property "userId" holds the chosen user
  QLabel* LbCash;
  QLabel* LbChq;

 protected:
  QVector<QStringList> listRows() override;
  void afterShow() override;
  Confirm confirm(const QVector<int>& chosen) override;
  void transferRows(const QVector<int>& chosen, const std::function<void(int)>& progress) override;

 private:
  void userLookup();
  QVector<PendingCollection> pending_;
  bool wrote_ = false;
};

}  // namespace circ

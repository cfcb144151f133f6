#pragma once
// The day list of general receipts of the working unit (every product), with the day's total;
// New and View in the general receipt window, and the cancelling of a receipt not printed.
#include "common/ui/ListForm.h"

namespace circ {

class frmGeneralReceiptList : public ListForm {
  Q_OBJECT
 public:
  frmGeneralReceiptList();

  QDateEdit* DtReceipt;
  QLineEdit* TxTotal;

 protected:
  Query listQuery() const override;
  ShownRecords shownRecords() const override;
  void afterFill() override;

 private:
  void cancelReceipt();
  void dateChanged();
};

}  // namespace circ

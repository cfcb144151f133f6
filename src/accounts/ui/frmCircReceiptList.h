#pragma once
// The day list of circulation receipts: one row per receipt or per line, the day's sales and
// security totals, New and View in the receipt window, and the cancelling of a receipt.
#include "accounts/ui/AgentDayList.h"

namespace circ {

class frmCircReceiptList : public AgentDayList {
  Q_OBJECT
 public:
  frmCircReceiptList();

 protected:
  Query listQuery() const override;
  ShownRecords shownRecords() const override;
  void afterView(QWidget* detail) override;

 private:
  void cancelReceipt();
  void consolidatedChanged();
  void dateChanged();
};

}  // namespace circ

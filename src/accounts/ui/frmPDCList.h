#pragma once
// The day list of post-dated cheques: a row per cheque line or per voucher, the day's sales and
// security totals, New in the cheque window, and the cancel of an unprinted line.
#include "accounts/ui/AgentDayList.h"

namespace circ {

class frmPDCList : public AgentDayList {
  Q_OBJECT
 public:
  frmPDCList();

  inline static const QString kNotPermitted = QStringLiteral("You are not permitted to do this task.    ");

 protected:
  Query listQuery() const override;
  ShownRecords shownRecords() const override;
  QList<ShownRecord::Part> shownPartsOf(int row) const override;

 private:
  void cancelLine();
};

}  // namespace circ

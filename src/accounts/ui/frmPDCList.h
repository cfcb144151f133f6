#pragma once
// The day list of post-dated cheques: a row per cheque line or per voucher, the day's sales and
// security totals, New in the cheque window, and the cancel of an unprinted line.
#include <QCheckBox>
#include <memory>

#include "common/ui/ListForm.h"

namespace circ {

class DayTotals;

class frmPDCList : public ListForm {
  Q_OBJECT
 public:
  frmPDCList();
  ~frmPDCList() override;

  QDateEdit* DtReceipt;
  QCheckBox* ChConsolidated;
  QLineEdit* TxSales;
  QLineEdit* TxSecurity;

  inline static const QString kNotPermitted = QStringLiteral("You are not permitted to do this task.    ");

 protected:
  Query listQuery() const override;
  void afterFill() override;
  void afterWriteBack(int row, const QStringList& values, bool edited) override;

 private:
  void cancelLine();
  std::unique_ptr<DayTotals> totals_;
};

}  // namespace circ

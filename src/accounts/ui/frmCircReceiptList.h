#pragma once
// The day list of circulation receipts: one row per receipt or per line, the day's sales and
// security totals, New and View in the receipt window, and the cancelling of a receipt.
#include <QCheckBox>
#include <memory>

#include "common/ui/ListForm.h"

namespace circ {

class DayTotals;

class frmCircReceiptList : public ListForm {
  Q_OBJECT
 public:
  frmCircReceiptList();
  ~frmCircReceiptList() override;

  QDateEdit* DtReceipt;
  QCheckBox* ChConsolidated;
  QLineEdit* TxSales;
  QLineEdit* TxSecurity;

 protected:
  Query listQuery() const override;
  void afterFill() override;
  void afterView(QWidget* detail) override;
  void afterWriteBack(int row, const QStringList& values, bool edited) override;

 private:
  void cancelReceipt();
  void consolidatedChanged();
  void dateChanged();
  std::unique_ptr<DayTotals> totals_;
};

}  // namespace circ

#pragma once
// Post-dated cheques falling due: the untransferred lines up to a day, grouped by agent and
// cheque, each group turned into one circulation receipt from its first line, or its voucher
// cancelled.
#include "accounts/core/PdcTransfer.h"
#include "common/ui/ListForm.h"

namespace circ {

class frmTransferPDC : public ListForm {
  Q_OBJECT
 public:
  frmTransferPDC();

  void CmTransfer_Click();

  QDateEdit* DtReceipt;
  QLineEdit* TxSales;
  QPushButton* CmTransfer;

  static constexpr int kVoucherColumn = 22;
  static constexpr int kPositionColumn = 24;

 protected:
  Query listQuery() const override { return {}; }
  void loadRecords() override;

 private:
  void deleteVoucher();
  QVector<DuePdcLine> listed_;  // the lines as the list shows them
};

}  // namespace circ

#pragma once
// Post-dated cheques falling due: the untransferred lines up to a day, grouped by agent and
// cheque, each group turned into one circulation receipt from its first line, or its voucher
// cancelled. The transfer runs on a worker (WorkerRun): the voucher's lines or number series
// another workstation holds are waited for while the window repaints, a bar moving; Cancel or
// Esc stop it with nothing written, and closing the window stops it and closes once it has.
#include <QPointer>

#include "accounts/core/PdcTransfer.h"
#include "common/ui/ListForm.h"

namespace circ {

class RunStop;
class WorkerRun;

class frmTransferPDC : public ListForm {
  Q_OBJECT
 public:
  frmTransferPDC();

  void CmTransfer_Click();
  bool isTransferring() const;
  // Waits, handling events, until the transfer has ended and its outcome is on the window.
  void waitForTransfer();

  QDateEdit* DtReceipt;
  QLineEdit* TxSales;
  QPushButton* CmTransfer;
  // Shown while a transfer works: the bar, and the button that stops it.
  QProgressBar* PbTransfer;
  QPushButton* CmCancel;

  static constexpr int kVoucherColumn = 22;
  static constexpr int kPositionColumn = 24;
  // What a transfer that stored its receipt says: the receipt, its lines and its date.
  static QString transferredText(const SavedReceipt& made, const QDate& day);

 protected:
  Query listQuery() const override { return {}; }
  void loadRecords() override;

 private:
  void deleteVoucher();
  void transferring(bool on);
  WorkerRun* run_;
  RunStop* stop_;
  QPointer<QWidget> focusBefore_;  // where the keyboard was when the transfer started
  QVector<DuePdcLine> listed_;  // the lines as the list shows them
};

}  // namespace circ

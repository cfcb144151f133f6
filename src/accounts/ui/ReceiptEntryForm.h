#pragma once
// The base of the receipt entry windows (the agent payments: circulation receipt and post-dated
// cheque; the general receipts of the schemes and of the accounts company): the boxes every
// receipt has under the same names, each window building them by the steps below in the order
// it lays them out, with its own boxes between.
#include <QComboBox>
#include <QDateEdit>
#include <functional>

#include "common/ui/EntryForm.h"

class QHBoxLayout;

namespace circ {

class ReceiptEntryForm : public EntryForm {
  Q_OBJECT
 public:
  // Print: the slip of the receipt shown.
  virtual void CmPrint_Click() = 0;

  QDateEdit* DtReceipt = nullptr;
  QLabel* LbReceipt = nullptr;
  QComboBox* CbPayType = nullptr;
  QLineEdit* TxBankCode = nullptr;
  QLineEdit* TxBankName = nullptr;
  QComboBox* CbChequeType = nullptr;
  QLineEdit* TxChqNo = nullptr;
  QDateEdit* DtChq = nullptr;
  QLineEdit* TxRemarks = nullptr;
  QLineEdit* TxRecCount = nullptr;
  QPushButton* CmPrint = nullptr;

 protected:
  ReceiptEntryForm() = default;

  // The receipt's day (open in every mode) above its number, or (`numberFirst`) below it.
  void addDayAndNumber(bool numberFirst = false);
  // Pay type, bank code and name, cheque type, cheque number and date; `chequeTypeFirst` puts
  // the cheque type above the bank.
  void addChequeBoxes(bool chequeTypeFirst = false);
  // "Nos", the number of slips (as last printed) and Print at the end of `row`.
  void addPrintControls(QHBoxLayout* row);
  // The pay type chosen is the one named "Cheque".
  bool chequeChosen() const;
  // A cheque's message as said of the pay type chosen: a draft's names the draft ("Please Enter
  // the DD No.   ").
  QString ofPayType(const QString& chequeMessage) const;
  // The installation's pay types, in their order, into the pay type box.
  void readPayTypes();
};

}  // namespace circ

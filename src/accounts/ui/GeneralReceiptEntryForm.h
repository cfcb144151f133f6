#pragma once
// The base of the two general receipt windows (scheme receipts and accounts receipts): the
// party's boxes, the amount and the slip's row beside the receipt's common boxes, and what the
// windows read from and show in them.
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/ReceiptEntryForm.h"

namespace circ {

class GeneralReceiptEntryForm : public ReceiptEntryForm {
  Q_OBJECT
 public:
  QLineEdit* TxSubCode = nullptr;
  QLabel* LbSchemeSlno = nullptr;
  QLineEdit* TxAgentName = nullptr;
  QLineEdit* TxAddress1 = nullptr;
  QLineEdit* TxAddress2 = nullptr;
  QLineEdit* TxAddress3 = nullptr;
  QLineEdit* TxAmount = nullptr;

 protected:
  GeneralReceiptEntryForm() = default;

  // The subscriber's code with the party's name beside it and the three address lines; the
  // subscription's serial beside the first address line or (`serialBesideSubscriber`) the code.
  void addPartyBoxes(bool serialBesideSubscriber);
  // The remarks and the amount (right-aligned).
  void addRemarksAndAmount();
  // A row of its own, at the right: "Nos", the number of slips and Print.
  void addPrintRow();

  // How the subscriber lookup finds and fills.
  struct SubscriberLookup {
    QString schemeCode;           // the scheme whose subscribers are listed
    bool byAnyColumn = false;     // the typed text found in the code and serial too (off: the name)
    int formWidth = 12000;
    bool keepOnNone = false;      // nothing chosen leaves the boxes (off: empties them)
  };
  // F1 in the subscriber box: the working unit's subscribers of the scheme; the chosen one's
  // code, name, addresses and serial into the boxes.
  void lookupSubscriber(const SubscriberLookup& how);

  // The number, day, subscriber, party, payment and remarks of the receipt shown.
  template <class Receipt>
  void readReceiptBoxes(Receipt& r) const {
    r.no = LbReceipt->text().trimmed();
    r.date = DtReceipt->date();
    r.subCode = TxSubCode->text();
    r.schemeDetCode = LbSchemeSlno->text();
    r.partyName = TxAgentName->text();
    r.add1 = TxAddress1->text();
    r.add2 = TxAddress2->text();
    r.add3 = TxAddress3->text();
    r.amount = leadingMoney(TxAmount->text());
    r.payType = CbPayType->currentIndex();
    r.chequeType = CbChequeType->currentIndex();
    r.chequeNo = TxChqNo->text();
    r.chequeDate = DtChq->date();
    r.bankCode = TxBankCode->text();
    r.bankName = TxBankName->text();
    r.remarks = TxRemarks->text();
  }
  // The stored receipt's subscription serial, subscriber and party into the boxes.
  template <class Receipt>
  void showStoredParty(const Receipt& r) {
    LbSchemeSlno->setText(r.schemeDetCode);
    TxSubCode->setText(r.subCode);
    TxAgentName->setText(r.partyName);
    TxAddress1->setText(r.add1);
    TxAddress2->setText(r.add2);
    TxAddress3->setText(r.add3);
  }
  // The boxes of the receipt by the columns of `table` (qualified) that store them, bounded to
  // their widths.
  void boundReceiptBoxes(const QString& table);
  // The slip of the receipt shown, under the head name `headName`.
  GeneralSlipData slipOfReceiptBoxes(const QString& headName) const;
};

}  // namespace circ

#pragma once
// What the two general receipt windows (scheme receipts and accounts receipts) read from their
// like-named boxes: the receipt's common values and its slip.
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"

namespace circ {

// The number, day, subscriber, party, payment and remarks of the receipt shown in `w`.
template <class Receipt, class Window>
void readReceiptBoxes(const Window& w, Receipt& r) {
  r.no = w.LbReceipt->text().trimmed();
  r.date = w.DtReceipt->date();
  r.subCode = w.TxSubCode->text();
  r.schemeDetCode = w.LbSchemeSlno->text();
  r.partyName = w.TxAgentName->text();
  r.add1 = w.TxAddress1->text();
  r.add2 = w.TxAddress2->text();
  r.add3 = w.TxAddress3->text();
  r.amount = leadingMoney(w.TxAmount->text());
  r.payType = w.CbPayType->currentIndex();
  r.chequeType = w.CbChequeType->currentIndex();
  r.chequeNo = w.TxChqNo->text();
  r.chequeDate = w.DtChq->date();
  r.bankCode = w.TxBankCode->text();
  r.bankName = w.TxBankName->text();
  r.remarks = w.TxRemarks->text();
}

// The boxes of the receipt shown in `w` by the columns of its receipt table that store them.
template <class Window>
QList<std::pair<QLineEdit*, QString>> receiptBoxColumns(const Window& w) {
  return {{w.TxSubCode, "grec_sub_code"},      {w.TxAgentName, "grec_party_name"}, {w.TxAddress1, "grec_party_add1"},
          {w.TxAddress2, "grec_party_add2"}, {w.TxAddress3, "grec_party_add3"}, {w.TxChqNo, "grec_chqddno"},
          {w.TxRemarks, "grec_remarks"}};
}

// The slip of the receipt shown in `w`, under the head name `headName`.
template <class Window>
GeneralSlipData slipOfReceiptBoxes(const Window& w, const QString& headName) {
  GeneralSlipData d;
  d.receiptNo = w.LbReceipt->text().trimmed();
  d.date = w.DtReceipt->date();
  d.partyName = w.TxAgentName->text();
  d.add1 = w.TxAddress1->text();
  d.add2 = w.TxAddress2->text();
  d.add3 = w.TxAddress3->text();
  d.schemeName = headName;
  d.amountText = w.TxAmount->text();
  d.payType = w.CbPayType->currentIndex();
  d.chequeNo = w.TxChqNo->text();
  d.chequeDate = w.DtChq->date();
  d.bankName = w.TxBankName->text();
  return d;
}

}  // namespace circ

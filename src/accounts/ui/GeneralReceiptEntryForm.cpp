/*
 * Builds the party, remarks and amount boxes of a general receipt and moves data between them, the
 * subscriber lookup and the printed slip. A derived window calls the add steps in its layout
 * order; the pointers stay null until then, so the lookup, width and slip methods must come after
 * them. Lookup results travel through the shared working context, which is emptied after each use.
 */
#include "accounts/ui/GeneralReceiptEntryForm.h"

#include <QHBoxLayout>

#include "accounts/core/AccountLookups.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/frmListView.h"

namespace circ {

void GeneralReceiptEntryForm::addPartyBoxes(bool serialBesideSubscriber) {
  TxSubCode = addBox("TxSubCode", "Subscriber");
  // The label goes into the last row of the layout at the moment of the call, so this must run
  // right after the box it belongs beside and before another row is added.
  const auto addSerial = [this] {
    LbSchemeSlno = named(new QLabel(this), "LbSchemeSlno");
    fieldLayout()->addWidget(LbSchemeSlno, fieldLayout()->rowCount() - 1, 2);
  };
  if (serialBesideSubscriber) addSerial();
  TxAgentName = addBox("TxAgentName", QString(), TxSubCode);
  TxAddress1 = addBox("TxAddress1", "Address 1");
  if (!serialBesideSubscriber) addSerial();
  TxAddress2 = addBox("TxAddress2", "Address 2");
  TxAddress3 = addBox("TxAddress3", "Address 3");
}

void GeneralReceiptEntryForm::addRemarksAndAmount() {
  TxRemarks = addBox("TxRemarks", "Remarks");
  TxAmount = addBox("TxAmount", "Amount");
  TxAmount->setAlignment(Qt::AlignRight);
}

void GeneralReceiptEntryForm::addPrintRow() {
  auto* printRow = new QHBoxLayout;
  printRow->addStretch();
  addPrintControls(printRow);
  bodyLayout()->addLayout(printRow);
}

void GeneralReceiptEntryForm::lookupSubscriber(const SubscriberLookup& how) {
  LookupRequest r =
      schemeSubscriberLookupRequest(WorkingYear::current(), how.schemeCode, TxSubCode->text(), how.byAnyColumn);
  r.formWidth = how.formWidth;
  frmListView::ShowForm(r);
  WorkingContext& c = ctx();
  // With keepOnNone off, an empty result is copied too and blanks all six fields. With it on, an
  // empty first result leaves them as they were.
  if (!how.keepOnNone || !c.LookupResult1.isEmpty()) {
    TxSubCode->setText(c.LookupResult1);
    TxAgentName->setText(c.LookupResult2);
    TxAddress1->setText(c.LookupResult3);
    TxAddress2->setText(c.LookupResult4);
    TxAddress3->setText(c.LookupResult5);
    LbSchemeSlno->setText(c.LookupResult6);
  }
  c.clearLookupResults();
}

void GeneralReceiptEntryForm::boundReceiptBoxes(const QString& table) {
  // The boxes come from three build steps: party, cheque, and remarks and amount. All three must
  // have run before this call.
  boundToColumns(table, {{TxSubCode, "grec_sub_code"},
                         {TxAgentName, "grec_party_name"},
                         {TxAddress1, "grec_party_add1"},
                         {TxAddress2, "grec_party_add2"},
                         {TxAddress3, "grec_party_add3"},
                         {TxChqNo, "grec_chqddno"},
                         {TxRemarks, "grec_remarks"}});
}

// The amount goes to the slip as typed text, whereas readReceiptBoxes parses it into money. The
// slip's shown member is not filled here; the caller sets it before printing.
GeneralSlipData GeneralReceiptEntryForm::slipOfReceiptBoxes(const QString& headName) const {
  GeneralSlipData d;
  d.receiptNo = LbReceipt->text().trimmed();
  d.date = DtReceipt->date();
  d.partyName = TxAgentName->text();
  d.add1 = TxAddress1->text();
  d.add2 = TxAddress2->text();
  d.add3 = TxAddress3->text();
  d.schemeName = headName;
  d.amountText = TxAmount->text();
  d.payType = CbPayType->currentIndex();
  d.chequeNo = TxChqNo->text();
  d.chequeDate = DtChq->date();
  d.bankName = TxBankName->text();
  return d;
}

}  // namespace circ

/*
 * Enters, edits, shows and prints scheme receipts on top of the shared receipt boxes. entry()
 * gathers the boxes into one receipt that the rule checks and both save paths use, and loadRecord
 * does the reverse for a stored one. Two pieces of state steer the window: schemeLink_, which has
 * no box of its own and decides whether a subscriber may be entered, and the pay type, whose first
 * entry is treated as cash and closes the bank and cheque boxes. Both must be kept in step with
 * the boxes whenever a receipt is cleared, looked up or loaded.
 */
#include "accounts/ui/frmCircGeneralReceipt.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/GeneralReceiptRules.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

frmCircGeneralReceipt::frmCircGeneralReceipt() {
  setObjectName("frmCircGeneralReceipt");
  setCaption("General Receipt", "General Receipt Master");
  addDayAndNumber();
  // The unit is read when the function is called, not when the window is built, so the key follows
  // the working unit.
  setCodeSeries([] { return GeneralReceiptStore::seriesKey(ctx().UnitCode); });
  TxSchemeCode = addBox("TxSchemeCode", "Scheme Head");
  TxSchemeName = addBox("TxSchemeName", QString(), TxSchemeCode);
  addPartyBoxes(false);
  // The label exists only once addPartyBoxes has run.
  LbSchemeSlno->setFrameShape(QFrame::Panel);
  LbSchemeSlno->setFrameShadow(QFrame::Sunken);
  addChequeBoxes();
  addRemarksAndAmount();
  addPrintRow();

  setCancelClears(false);
  setNewFocus(TxSchemeCode);
  selectOnFocus({TxSchemeCode, TxSchemeName, TxSubCode, TxAgentName, TxBankCode, TxBankName, TxChqNo, TxRemarks,
                 TxAmount});

  guardYear(OnNew | OnSave);
  // Edit and Print act on a receipt loaded or saved here: the number New previewed and Cancel
  // left may be another workstation's receipt by now.
  guardShownRecord(OnEdit);
  // entry() is called afresh inside each rule, so a check sees the boxes as they stand when it
  // runs.
  requireRules([this] { return checkSchemeReceipt(entryOf(entry(), CbPayType->currentText()), false); });
  requireRules([this] { return checkSchemeReceipt(entryOf(entry(), CbPayType->currentText()), true); }, false, true);

  nameFollowsCode(TxBankCode, TxBankName);
  nameFollowsCode(TxSchemeCode, TxSchemeName);
  // textEdited fires for typing but not for setText, so loading or clearing a receipt does not
  // come through here. Those paths set the box's state themselves.
  connect(TxSchemeCode, &QLineEdit::textEdited, this, [this] {
    if (TxSchemeCode->isEnabled()) TxSubCode->setEnabled(!schemeLink_.isEmpty());
  });
  connect(CbPayType, &QComboBox::currentIndexChanged, this, &frmCircGeneralReceipt::payTypeRule);
  onF1(TxBankCode, [this] { bankLookup(); });
  onF1(TxSchemeCode, [this] { schemeLookup(); });
  onF1(TxSubCode, [this] { subscriberLookup(); });

  trap([this] { readPayTypes(); });
  // With no pay types read the index is -1, which payTypeRule does not count as cash.
  CbPayType->setCurrentIndex(CbPayType->count() > 0 ? 0 : -1);
  // This needs the box pointers, so it follows all the add steps above.
  boundReceiptBoxes(qualified(ctx().FinDb, "circ_genreceipt"));
  openWindow();
}

// ---- states ----

void frmCircGeneralReceipt::SetForm(const QDate& date) {
  DtReceipt->setDate(date);
  CmNew_Click();
}

void frmCircGeneralReceipt::afterSaved(bool) {
  // The list receives the saved receipt, new or edited; it is opened first when it is not open.
  openListBehind(QStringLiteral("frmGeneralReceiptList"), this);
}

// Asked both when the head boxes are opened for an edit and again when the edit is saved, so the
// screen and the update go by the same permission.
bool frmCircGeneralReceipt::mayChangeHead() const {
  return Config::permits("GenReceiptSchemeHeadEdit", {"9"}, ctx().UserId);
}

void frmCircGeneralReceipt::modeChanged(bool entry) {
  CmPrint->setEnabled(!entry);
  // findChildren also returns the line edit inside a date box, which is why children of DtReceipt
  // are spared along with DtReceipt itself. Everything is closed first and the permitted boxes are
  // opened again afterwards, so a newly added input box starts out closed in an edit.
  if (entry && EditMode()) {
    // An edit stores the scheme link and the subscriber (and the head for those who may
    // change it): nothing else is open.
    for (QWidget* w : findChildren<QWidget*>())
      if (w->isEnabled() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)) &&
          w != TxSubCode && w != DtReceipt && !DtReceipt->isAncestorOf(w))
        w->setEnabled(false);
    const bool head = mayChangeHead();
    TxSchemeCode->setEnabled(head);
    TxSchemeName->setEnabled(head);
    TxSubCode->setEnabled(!schemeLink_.isEmpty());
    TxSubCode->setFocus();
    // Leaving here skips payTypeRule, which for a cash receipt would clear the bank code and
    // cheque number and move the cheque date to today.
    return;
  }
  payTypeRule();
}

// Cash is recognised by position, so the first pay type in the list has to be the cash one.
// Choosing index 0 empties and closes the cheque details; index 1 opens the five boxes, provided
// the pay type box itself is open. When that box is closed, a pay type other than cash changes
// nothing.
void frmCircGeneralReceipt::payTypeRule() {
  const bool cash = CbPayType->currentIndex() == 0;
  if (cash) {
    TxBankCode->clear();
    TxChqNo->clear();
    DtChq->setDate(today());
  } else if (!CbPayType->isEnabled()) {
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(TxBankCode), static_cast<QWidget*>(TxBankName),
                     static_cast<QWidget*>(CbChequeType), static_cast<QWidget*>(TxChqNo), static_cast<QWidget*>(DtChq)})
    w->setEnabled(!cash && CbPayType->isEnabled());
}

// The pay type is left as it was, so the next receipt starts with the last one chosen. The cheque
// type goes to -1, no choice, and onOtherKey stops on that until one is picked.
void frmCircGeneralReceipt::ClearFields() {
  LbReceipt->clear();
  for (QLineEdit* b : {TxSchemeCode, TxSubCode, TxAgentName, TxAddress1, TxAddress2, TxAddress3, TxChqNo, TxRemarks,
                       TxBankCode})
    b->clear();
  LbSchemeSlno->clear();
  CbChequeType->setCurrentIndex(-1);
  DtChq->setDate(today());
  TxAmount->setText("0.00");
  // A new receipt never inherits the scheme of the one before.
  schemeLink_.clear();
}

void frmCircGeneralReceipt::afterNewStarted() {
  DtReceipt->setDate(nextReceiptDay(WorkingYear::current()));
  // The pay type may not have changed since the last receipt, and then no signal would set the
  // bank and cheque boxes, so the rule is applied directly.
  payTypeRule();
  TxSchemeCode->setFocus();
}

// ---- lookups ----

void frmCircGeneralReceipt::bankLookup() {
  frmListView::ShowForm(bankLookupRequest(WorkingYear::current(), QString()));
  WorkingContext& c = ctx();
  TxBankCode->setText(c.LookupResult1);
  // The second and third results are joined into one text: "First" and "Main" show as "First,
  // Main".
  TxBankName->setText(c.LookupResult2 + ", " + c.LookupResult3);
  c.clearLookupResults();
}

void frmCircGeneralReceipt::schemeLookup() {
  frmListView::ShowForm(schemeLookupRequest(WorkingYear::current()));
  WorkingContext& c = ctx();
  TxSchemeCode->setText(c.LookupResult1);
  TxSchemeName->setText(c.LookupResult2);
  // The link comes only with a lookup or a loaded receipt. An empty one means the scheme takes no
  // subscriber here, so the subscriber box is closed.
  schemeLink_ = c.LookupResult3;
  c.clearLookupResults();
  TxSubCode->setEnabled(!schemeLink_.isEmpty());
}

// The remaining options keep their defaults, so closing the list without a choice empties the
// party boxes.
void frmCircGeneralReceipt::subscriberLookup() { lookupSubscriber({.schemeCode = schemeLink_}); }

// ---- saving ----

GeneralReceipt frmCircGeneralReceipt::entry() const {
  GeneralReceipt r;
  readReceiptBoxes(r);
  r.schemeLink = schemeLink_;
  r.schemeCode = TxSchemeCode->text();
  r.schemeName = TxSchemeName->text();
  return r;
}

// The test names scheme head, unit, number and day together, not the number alone.
EntryForm::DuplicateTest frmCircGeneralReceipt::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(qualified(ctx().FinDb, "circ_genreceipt"),
                                    {{"grec_scheme_code", TxSchemeCode->text()},
                                     {"unit_code", ctx().UnitCode},
                                     {"grec_no", LbReceipt->text().trimmed()},
                                     {"grec_date", DtReceipt->date()}}),
                           "The Same Receipt No Already Exists.   ", CmNew);
}

void frmCircGeneralReceipt::saveNew(Db& db) {
  // The receipt is read once, before the transaction. Its final number is the one insert returns,
  // which may differ from the number previewed in the label, so the label is rewritten afterwards.
  // The amount is shown again as it was parsed.
  const GeneralReceipt r = entry();
  QString no;
  ReceiptPosting::inTransaction(db, [&] { no = workingGeneralReceipts(db).insert(r); });
  showCode(no);
  TxAmount->setText(r.amount.toString());
}

int frmCircGeneralReceipt::saveEdit(Db& db) {
  return workingGeneralReceipts(db).update(shown(), LbReceipt->text(), entry(), mayChangeHead());
}

// Index 0 is listed as Cash and any other pay type as Cheque.
QStringList frmCircGeneralReceipt::listRow() const {
  return {LbReceipt->text().trimmed(), TxAgentName->text(), TxAddress1->text(), TxSchemeName->text(),
          CbPayType->currentIndex() == 0 ? "Cash" : "Cheque", leadingMoney(TxAmount->text()).toString(),
          TxRemarks->text()};
}

EntryForm::Query frmCircGeneralReceipt::shownImage() const {
  const QString no = LbReceipt->text().trimmed();
  // Without a receipt number there is no stored row to ask for, so the query is empty.
  return no.isEmpty() ? Query{} : GeneralReceiptStore::image(WorkingYear::current(), no);
}

void frmCircGeneralReceipt::showAfresh() {
  SetMode(false);
  EntryForm::showAfresh();
}

bool frmCircGeneralReceipt::loadRecord(const QString& key) {
  const auto r = workingGeneralReceipts(Db::shared()).load(key);
  if (!r) {
    recordNotFound();
    // True is returned for a missing receipt as well, after recordNotFound has dealt with it.
    return true;
  }
  DtReceipt->setDate(r->date);
  LbReceipt->setText(r->no);
  TxSchemeCode->setText(r->schemeCode);
  schemeLink_ = r->schemeLink;
  TxSchemeName->setText(r->schemeName);
  showStoredParty(*r);
  // The pay type goes in before the bank and cheque values. A change of index runs payTypeRule,
  // which for cash clears the bank code and cheque number, so values written earlier would be
  // lost.
  CbPayType->setCurrentIndex(r->payType);
  TxBankCode->setText(r->bankCode);
  TxBankName->setText(r->bankName);
  TxRemarks->setText(r->remarks);
  CbChequeType->setCurrentIndex(r->chequeType);
  TxChqNo->setText(r->chequeNo);
  // QDateEdit ignores an invalid date and would keep showing the previous receipt's, so today
  // stands in when none is stored.
  DtChq->setDate(r->chequeDate.isValid() ? r->chequeDate : today());
  TxAmount->setText(r->amount.toString());
  return true;
}

// ---- the slip ----

void frmCircGeneralReceipt::CmPrint_Click() {
  if (!shownFromStorage()) return;
  GeneralSlipData d = slipOfReceiptBoxes(TxSchemeName->text());
  d.shown = shown();
  ReceiptSlip::printGeneral(WorkingYear::current(), WorkSession::current(), d, TxRecCount->text());
}

// ---- keys ----

bool frmCircGeneralReceipt::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // A combo box or date box may pass keys through an inner child widget, so the receiver counts as
  // inside the box when it is the box or a descendant. A null receiver matches none.
  const auto within = [receiver](QWidget* w) { return receiver == w || (receiver && w->isAncestorOf(receiver)); };
  QWidget* next = nullptr;
  if (receiver == TxAgentName) next = TxAddress1;
  else if (receiver == TxAddress1) next = TxAddress2;
  else if (receiver == TxAddress2) next = TxAddress3;
  else if (receiver == TxAddress3) next = CbPayType;
  else if (within(CbPayType)) next = CbPayType->currentText() == QLatin1String("Cash") ? TxRemarks : TxBankCode;
  else if (receiver == TxBankCode) next = CbChequeType;
  else if (within(CbChequeType)) {
    // Enter is consumed here without moving on, so a cheque type has to be chosen first.
    if (CbChequeType->currentIndex() == -1) {
      info("Please Select the Cheque Type.   ");
      return true;
    }
    next = TxChqNo;
  } else if (receiver == TxChqNo) next = DtChq;
  else if (within(DtChq)) next = TxRemarks;
  else if (receiver == TxRemarks) next = TxAmount;
  else if (receiver == TxAmount) {
    TxAmount->setText(leadingMoney(TxAmount->text()).toString());
    next = CmNew;
  } else if (receiver == TxSchemeCode) {
    // The box is opened before the focus moves, because a disabled widget cannot take it. With a
    // scheme link the path is subscriber and then pay type, passing over the name and address the
    // lookup fills; without one it goes through the name and the three address lines.
    TxSubCode->setEnabled(!schemeLink_.isEmpty());
    next = schemeLink_.isEmpty() ? TxAgentName : TxSubCode;
  } else if (receiver == TxSubCode) next = CbPayType;
  else return false;
  // Each branch above either sets next or returns, so it is not null here.
  next->setFocus();
  return true;
}

CIRC_REGISTER_WINDOW(frmCircGeneralReceipt);

}  // namespace circ

/*
 * Runs the general receipt window: a payment under an account head is entered, numbered and saved,
 * and a stored receipt is shown, edited in part and printed. Lookups and change rules fill the
 * boxes, entry() turns them into an AccReceipt, and the store writes it inside a transaction.
 * showStored does the reverse and also keeps the receipt's number, day and row image, on which an
 * edit depends. Setting a code box empties the boxes that hang on it, so code that fills the
 * window must always set codes before their names, scheme or leaf. What an edit may touch depends
 * on the user.
 */
#include "accounts/ui/frmGeneralReceipt.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/GeneralReceiptRules.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/ui/WorkingSeries.h"
#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/NumberSeries.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

frmGeneralReceipt::frmGeneralReceipt() {
  setObjectName("frmGeneralReceipt");
  setCaption("General Receipt", "General Receipt Master");
  addDayAndNumber(true);
  TxProductCode = addBox("TxProductCode", "Product");
  TxProductName = addBox("TxProductName", QString(), TxProductCode);
  TxAcHead = addBox("TxAcHead", "Account Head");
  TxAcHeadName = addBox("TxAcHeadName", QString(), TxAcHead);
  LbSchemeCode = named(new QLabel(this), "LbSchemeCode");
  fieldLayout()->addWidget(LbSchemeCode, fieldLayout()->rowCount() - 1, 3);
  addPartyBoxes(true);
  addChequeBoxes();
  TxTransferBank = addBox("TxTransferBank", "Transferred To");
  TxTransferBankName = addBox("TxTransferBankName", QString(), TxTransferBank);
  // Only a loaded receipt fills them: the bank a cheque was paid into is booked elsewhere.
  for (QLineEdit* b : {TxTransferBank, TxTransferBankName}) {
    alwaysEnabled(b);
    b->setEnabled(false);
  }
  CbPaidBy = addComboBox("CbPaidBy", "Paid By", {"Direct", "Promoter"});
  CbPaidBy->setEditable(true);
  // Nothing is preselected, so the user has to choose; onOtherKey holds Enter here until the text
  // matches an option.
  CbPaidBy->setCurrentIndex(-1);
  TxPromoterCode = addBox("TxPromoterCode", "Promoter");
  TxPromoterName = addBox("TxPromoterName", QString(), TxPromoterCode);
  CbTmpRec = addComboBox("CbTmpRec", "Temp No", {});
  addRemarksAndAmount();
  LbTotal = named(new QLabel(this), "LbTotal");
  addRow(QString(), {LbTotal});
  flowFieldsBeside(CbPayType);
  addPrintRow();
  CmCancel->hide();

  setCancelClears(false);
  setNewFocus(TxProductCode);
  selectOnFocus({TxProductCode, TxAcHead, TxSubCode, TxAgentName, TxBankCode, TxBankName, TxChqNo, TxRemarks,
                 TxAmount});

  guardYear(OnAll);
  // Edit (also F3 during an entry) acts on a receipt shown from storage only.
  guardShownRecord(OnEdit);
  requireRules([this] { return checkAccountsReceipt(entryOf(entry(), CbPayType->currentText()), false); });
  requireRules([this] { return checkAccountsReceipt(entryOf(entry(), CbPayType->currentText()), true); }, false, true);

  nameFollowsCode(TxProductCode, TxProductName);
  nameFollowsCode(TxAcHead, TxAcHeadName);
  nameFollowsCode(TxBankCode, TxBankName);
  nameFollowsCode(TxPromoterCode, TxPromoterName);
  deleteClears(TxProductCode, TxProductName);
  deleteClears(TxAcHead, TxAcHeadName);
  // The scheme belongs to the head: a change of the head empties it, so the head is always set
  // before the scheme.
  connect(TxAcHead, &QLineEdit::textChanged, LbSchemeCode, &QLabel::clear);
  // Leaves belong to one promoter; a new code empties the list, which therefore is filled after
  // the code.
  connect(TxPromoterCode, &QLineEdit::textChanged, CbTmpRec, &QComboBox::clear);
  // Text that matches neither option drops the promoter code, and through its change rules the
  // name and the leaves go as well.
  connect(CbPaidBy, &QComboBox::editTextChanged, this, [this] {
    if (CbPaidBy->findText(CbPaidBy->currentText()) < 0) TxPromoterCode->clear();
  });
  // This signal comes only when the user picks an entry; afterNewStarted and modeChanged therefore
  // call paidByRule themselves.
  connect(CbPaidBy, &QComboBox::activated, this, &frmGeneralReceipt::paidByRule);
  // Unlike the signal above, this one also comes when code changes the index, so showing a stored
  // receipt of another payment kind applies the rule at once.
  connect(CbPayType, &QComboBox::currentIndexChanged, this, &frmGeneralReceipt::payTypeRule);
  onF1(TxProductCode, [this] { productLookup(); });
  onF1(TxAcHead, [this] { headLookup(); });
  onF1(TxSubCode, [this] { subscriberLookup(); });
  onF1(TxBankCode, [this] {
    // The bank lookup is worded as the agent lookup: "Agents", the code as "Agent Code".
    frmListView::ShowForm(chequeBankLookupRequest(WorkingYear::current(), TxBankCode->text()));
    WorkingContext& c = ctx();
    TxBankCode->setText(c.LookupResult1);
    // The name box takes two results joined by a comma, after the code, whose change empties it.
    TxBankName->setText(c.LookupResult2 + ", " + c.LookupResult3);
    c.clearLookupResults();
  });
  onF1(TxPromoterCode, [this] { promoterLookup(); });

  trap([this] { readPayTypes(); });
  // The first payment kind is preselected when there is one; payTypeRule and listRow treat index 0
  // as cash, so the order in which the kinds are read matters.
  CbPayType->setCurrentIndex(CbPayType->count() > 0 ? 0 : -1);
  boundReceiptBoxes(qualified(ctx().AccDb, "acc_genreceipt"));
  openWindow();
}

// The list's date is not used: afterNewStarted works the day out from the last closing.
void frmGeneralReceipt::SetForm(const QDate&) { CmNew_Click(); }

// ---- states ----

QList<QWidget*> frmGeneralReceipt::entryControls() const {
  // This list serves two purposes: modeChanged switches these controls for a restricted edit, and
  // onOtherKey finds in it the field in which Enter was pressed. A control added to the window
  // needs a place here to take part in either.
  return {TxProductCode, TxProductName, TxAcHead,  TxAcHeadName,   TxSubCode,      TxAgentName, TxAddress1, TxAddress2,
          TxAddress3,    CbPayType,     TxBankCode, TxBankName,    CbChequeType,   TxChqNo,     DtChq,      CbPaidBy,
          TxPromoterCode, TxPromoterName, CbTmpRec, TxRemarks,     TxAmount,       LbTotal};
}

QList<QWidget*> frmGeneralReceipt::lockedInFullEdit() const {
  // What is missing from this list stays open in a full edit: the head, the subscriber code, the
  // payment kind and the cheque boxes.
  return {TxProductCode, TxProductName, TxAcHeadName,   TxAgentName,    TxAddress1, TxAddress2, TxAddress3,
          CbPaidBy,      TxPromoterCode, TxPromoterName, CbTmpRec,      TxRemarks,  TxAmount};
}

void frmGeneralReceipt::offerEditAndPrint() {
  // Both buttons depend on the mode and on whether a stored receipt is shown, so this has to run
  // after either changes.
  const bool on = state() == State::Browse && shownFromStorage();
  CmEdit->setEnabled(on);
  CmPrint->setEnabled(on);
}

void frmGeneralReceipt::modeChanged(bool entry) {
  offerEditAndPrint();
  CmClose->setEnabled(true);
  const bool editing = entry && EditMode();
  // Three cases follow: a restricted edit opens a single box and returns, a full edit applies the
  // payment rule and then locks what it does not store, and any other mode only follows the
  // payment and paid-by rules.
  if (editing && !AccGeneralReceipt::mayEditFully(ctx().UserId)) {
    // Such a user changes only the receipt's link to a subscription. Only the window's own
    // controls are switched: the editors inside the combo and date boxes follow them.
    for (QWidget* w : entryControls()) w->setEnabled(w == TxSubCode);
    CmNew->setText("Save -  F5");
    TxSubCode->setFocus();
    return;
  }
  payTypeRule();
  // The paid-by rule starts a new receipt; an edit keeps the promoter and leaf shown.
  if (entry && !editing) paidByRule();
  if (!editing) return;
  // A full edit stores the head, its scheme and the payment: the rest shows the receipt as stored.
  for (QWidget* w : lockedInFullEdit()) w->setEnabled(false);
  if (CbPayType->currentText() == QLatin1String("Cash")) TxSubCode->setFocus();
}

void frmGeneralReceipt::payTypeRule() {
  const QList<QWidget*> inputs{TxBankCode, TxBankName, CbChequeType, TxChqNo, DtChq};
  // Cash needs no cheque, so its boxes are emptied and closed, the transfer bank included; any
  // other index, even -1, counts as a cheque.
  if (CbPayType->currentIndex() == 0) {
    for (QLineEdit* b : {TxBankCode, TxBankName, TxTransferBank, TxTransferBankName, TxChqNo}) b->clear();
    CbChequeType->setCurrentIndex(-1);
    DtChq->setDate(today());
    for (QWidget* w : inputs) w->setEnabled(false);
  } else if (CbPayType->isEnabled()) {
    // Reached only while the payment kind itself can be changed, so a receipt that is merely
    // viewed does not get open cheque boxes.
    for (QWidget* w : inputs) w->setEnabled(true);
  }
}

// Clearing the promoter code is enough, since its change rules empty the name and the leaves. The
// three boxes open only if the paid-by box is open too.
void frmGeneralReceipt::paidByRule() {
  const bool promoter = CbPaidBy->currentText() == QLatin1String("Promoter");
  if (!promoter) TxPromoterCode->clear();
  for (QWidget* w : {static_cast<QWidget*>(TxPromoterCode), static_cast<QWidget*>(TxPromoterName),
                     static_cast<QWidget*>(CbTmpRec)})
    w->setEnabled(promoter && CbPaidBy->isEnabled());
}

void frmGeneralReceipt::ClearFields() {
  // The stored identity goes together with the boxes, so an emptied window no longer points to a
  // receipt that an edit could change.
  storedNo_.clear();
  storedDate_ = QDate();
  shownRow_ = {};
  LbReceipt->clear();
  // Product, head, bank and promoter names are not in the list: each is emptied by the change of
  // its code.
  for (QLineEdit* b : {TxProductCode, TxAcHead, TxAgentName, TxAddress1, TxAddress2, TxAddress3, TxSubCode,
                       TxPromoterCode, TxChqNo, TxRemarks, TxBankCode, TxTransferBank, TxTransferBankName})
    b->clear();
  LbSchemeCode->clear();
  LbSchemeSlno->clear();
  CbPaidBy->setCurrentIndex(-1);
  CbChequeType->setCurrentIndex(-1);
  CbTmpRec->clear();
  DtChq->setDate(today());
  TxAmount->setText("0.00");
}

// Proposes the first working day after the last closing: closed on the 14th with the 15th a
// holiday, the receipt is dated the 16th. Without a closing the user gets the message, and neither
// a date nor a number is set.
void frmGeneralReceipt::afterNewStarted() {
  QDate closed;
  trap([&] { closed = workingAccReceipts(Db::shared()).lastClosing(); });
  if (!closed.isValid()) {
    critical("Contact System Administrator.   ");
  } else {
    QDate day = closed.addDays(1);
    while (IsHolidayAffRec(WorkingYear::current(), day)) day = day.addDays(1);
    // The number is read only for a dated receipt; a preview: the save takes it again.
    LbReceipt->setText(workingSeriesValue(GeneralReceiptStore::seriesKey(ctx().UnitCode)));
    DtReceipt->setDate(day);
  }
  paidByRule();
  TxProductCode->setFocus();
}

// ---- lookups ----

void frmGeneralReceipt::productLookup() {
  lookupInto(productLookupRequest(WorkingYear::current()), TxProductCode, TxProductName);
}

void frmGeneralReceipt::headLookup() {
  const QString typed = TxAcHead->text();
  frmListView::ShowForm(receiptHeadLookupRequest(WorkingYear::current(), typed));
  WorkingContext& c = ctx();
  // The head comes first, because its change empties both the name and the scheme set below.
  TxAcHead->setText(c.LookupResult1);
  TxAcHeadName->setText(c.LookupResult2);
  LbSchemeCode->setText(c.LookupResult3);
  headTag_ = c.LookupResult3;
  c.clearLookupResults();
}

void frmGeneralReceipt::subscriberLookup() {
  // The scheme comes from the label beside the head, which is empty after a change of the head
  // until the head lookup fills it again.
  lookupSubscriber({.schemeCode = LbSchemeCode->text(), .byAnyColumn = true, .formWidth = 12500, .keepOnNone = true});
}

void frmGeneralReceipt::promoterLookup() {
  frmListView::ShowForm(unitPromoterLookupRequest(WorkingYear::current()));
  WorkingContext& c = ctx();
  TxPromoterCode->setText(c.LookupResult1);
  TxPromoterName->setText("  " + c.LookupResult2);
  c.clearLookupResults();
  // The leaves are read last: setting the promoter code has just emptied the list.
  fillLeaves();
}

void frmGeneralReceipt::fillLeaves() {
  CbTmpRec->clear();
  if (TxPromoterCode->text().isEmpty()) return;
  trap([this] {
    CbTmpRec->addItems(freeLeavesOfYear(Db::shared(), WorkingYear::current(), TxPromoterCode->text()));
    // A combo box selects the first item added to an empty list; taking that back makes the user
    // pick the leaf, which onOtherKey insists on.
    CbTmpRec->setCurrentIndex(-1);
  });
}

// ---- saving ----

AccReceipt frmGeneralReceipt::entry() const {
  AccReceipt r;
  readReceiptBoxes(r);
  r.productCode = TxProductCode->text();
  r.acHead = TxAcHead->text();
  r.acName = TxAcHeadName->text();
  // The save stores the scheme of the head itself; a subscriber-only edit the one shown.
  r.schemeCode = LbSchemeCode->text();
  r.leaf = CbTmpRec->currentText();
  r.promoterCode = TxPromoterCode->text();
  // A new receipt keeps the number and date that readReceiptBoxes supplies; the number finally
  // stored is the one SaveNewReceipt returns.
  if (EditMode()) {
    // An edit changes the receipt shown from storage: its number on its day.
    r.no = storedNo_;
    r.date = storedDate_;
  }
  return r;
}

void frmGeneralReceipt::saveNew(Db& db) {
  const AccReceipt r = entry();
  QString no;
  ReceiptPosting::inTransaction(db, [&] {
    AccGeneralReceipt store = workingAccReceipts(db);
    no = store.SaveNewReceipt(r);
    // The image is read inside the saving transaction, so it is the receipt as just written and a
    // following edit can be compared with it.
    shownRow_ = ShownRecord::read(db, AccGeneralReceipt::shownParts(WorkingYear::current(), no, r.date));
  });
  showCode(no);
  // Set only after the transaction has returned, so they name a receipt that was stored; entry()
  // uses them for the next edit.
  storedNo_ = no;
  storedDate_ = r.date;
}

int frmGeneralReceipt::saveEdit(Db& db) {
  bool ok = false;
  const AccReceipt r = entry();
  // The same test as in modeChanged, so the boxes that were open and the extent of the save agree.
  const bool full = AccGeneralReceipt::mayEditFully(ctx().UserId);
  ReceiptPosting::inTransaction(db, [&] { ok = workingAccReceipts(db).SaveEditedReceipt(shownRow_, r, full); });
  return ok ? 1 : 0;
}

void frmGeneralReceipt::showAfresh() {
  // Entry mode ends before the receipt is read again, so that offerEditAndPrint finds the window
  // browsing and can offer its buttons.
  SetMode(false);
  if (!showStored(storedNo_, storedDate_)) {
    ClearFields();
    recordNotFound();
    offerEditAndPrint();
  }
  recordShown();
}

// Index 0 is listed as cash and every other index, -1 included, as a cheque.
QStringList frmGeneralReceipt::listRow() const {
  return {LbReceipt->text().trimmed(), TxAgentName->text(), TxAddress1->text(), TxAcHeadName->text(),
          CbPayType->currentIndex() == 0 ? "Cash" : "Cheque", leadingMoney(TxAmount->text()).toString(),
          TxRemarks->text(), TxProductCode->text()};
}

bool frmGeneralReceipt::loadRecord(const QString& key) {
  const QDate date = parseShortDate(ctx().SelectedDate);
  // The date belongs to this hand-over alone and is emptied so that the next one does not inherit
  // it.
  ctx().SelectedDate.clear();
  // A receipt not found leaves the boxes empty.
  if (!showStored(key, date)) {
    ClearFields();
    recordNotFound();
    offerEditAndPrint();
  }
  return true;
}

void frmGeneralReceipt::afterSaved(bool edited) {
  // An edit stores only some of what the boxes show (the subscriber lookup also fills the party):
  // the window and the list show the receipt as it is stored now.
  if (edited) trap([this] { showStored(storedNo_, storedDate_); });
}

bool frmGeneralReceipt::showStored(const QString& no, const QDate& date) {
  const auto r = workingAccReceipts(Db::shared()).LoadReceipt(no, date);
  // Nothing has been touched yet when the receipt is missing; the caller decides whether the old
  // contents are cleared.
  if (!r) return false;
  ClearFields();
  // The parameters may refer to storedNo_ and storedDate_ themselves, as in showAfresh, and
  // ClearFields has just emptied those; from here on only the values in r may be used.
  storedNo_ = r->no;
  storedDate_ = r->date;
  shownRow_ = ShownRecord::read(Db::shared(), AccGeneralReceipt::shownParts(WorkingYear::current(), r->no, r->date));
  offerEditAndPrint();
  TxProductCode->setText(r->productCode);
  if (!r->productCode.isEmpty()) {
    const QString name = productName(Db::shared(), WorkingYear::current(), r->productCode);
    if (!name.isEmpty()) TxProductName->setText(name);
  }
  DtReceipt->setDate(r->date);
  LbReceipt->setText(r->no);
  // Scheme and name follow the head, whose change empties them.
  TxAcHead->setText(r->acHead);
  LbSchemeCode->setText(r->schemeCode);
  TxAcHeadName->setText(r->acName);
  showStoredParty(*r);
  TxBankCode->setText(r->bankCode);
  TxBankName->setText(r->bankName);
  TxRemarks->setText(r->remarks);
  // A change to cash runs payTypeRule, which empties the bank boxes filled above.
  CbPayType->setCurrentIndex(r->payType);
  CbChequeType->setCurrentIndex(r->chequeType);
  TxChqNo->setText(r->chequeNo);
  // The date box ignores an invalid date and would keep the one it had, so a receipt without a
  // cheque date shows today.
  DtChq->setDate(r->chequeDate.isValid() ? r->chequeDate : today());
  TxAmount->setText(r->amount.toString());
  TxPromoterCode->setText(r->promoterCode);
  // The list holds just the receipt's own leaf, put in after the promoter code because that code's
  // change empties it.
  CbTmpRec->clear();
  CbTmpRec->addItem(r->leaf);
  CbTmpRec->setCurrentIndex(0);
  // These two come after the payment kind, since payTypeRule empties them for cash.
  TxTransferBank->setText(r->transferBank);
  TxTransferBankName->setText(r->transferBankName);
  headTag_ = r->acHead;
  return true;
}

// ---- the slip ----

void frmGeneralReceipt::CmPrint_Click() {
  if (!shownFromStorage()) return;
  GeneralSlipData d = slipOfReceiptBoxes(TxAcHeadName->text());
  d.feedsFromSettings = true;
  // These receipts carry no print flag; the scheme receipts of the same number are not marked.
  d.marksSchemeReceipt = false;
  ReceiptSlip::printGeneral(WorkingYear::current(), WorkSession::current(), d, TxRecCount->text());
}

// ---- keys ----

QWidget* frmGeneralReceipt::following(QWidget* w) const {
  if (w == TxProductCode) return TxAcHead;
  if (w == TxAcHead) return TxSubCode;
  if (w == TxSubCode) return AccGeneralReceipt::mayEditFully(ctx().UserId) ? static_cast<QWidget*>(TxAgentName) : CmNew;
  if (w == TxAgentName) return TxAddress1;
  if (w == TxAddress1) return TxAddress2;
  if (w == TxAddress2) return TxAddress3;
  if (w == TxAddress3) return CbPayType;
  if (w == CbPayType) return CbPayType->currentText() == QLatin1String("Cash") ? static_cast<QWidget*>(CbPaidBy) : TxBankCode;
  if (w == TxBankCode) return CbChequeType;
  if (w == CbChequeType) return TxChqNo;
  if (w == TxChqNo) return DtChq;
  if (w == DtChq) return CbPaidBy;
  // Index 1 is "Promoter" in the list given to the constructor; any other choice skips the
  // promoter and the leaf.
  if (w == CbPaidBy) return CbPaidBy->findText(CbPaidBy->currentText()) == 1 ? static_cast<QWidget*>(TxPromoterCode) : TxRemarks;
  if (w == TxPromoterCode) return CbTmpRec;
  if (w == CbTmpRec) return TxRemarks;
  if (w == TxRemarks) return TxAmount;
  return CmNew;
}

// In a full edit Enter in TxSubCode passes over the locked name and address boxes and lands on
// CbPayType; from there, with cash, it passes the locked rest and reaches CmNew.
QWidget* frmGeneralReceipt::enabledFrom(QWidget* next) const {
  while (next != CmNew && !next->isEnabled()) next = following(next);
  return next;
}

bool frmGeneralReceipt::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  QWidget* from = nullptr;
  // Combo and date boxes pass the key through an inner editor, so a child of a control counts as
  // the control.
  for (QWidget* w : entryControls())
    if (receiver == w || (receiver && w->isAncestorOf(receiver))) from = w;
  // Name boxes and the total are no steps of the entry; Enter in them is left to others.
  if (!from || from == TxProductName || from == TxAcHeadName || from == TxBankName || from == TxPromoterName ||
      from == LbTotal)
    return false;
  // Each of the three tests below keeps the focus in its box and reports the key as handled, so
  // the entry cannot move on by Enter without a choice.
  if (from == CbChequeType && CbChequeType->currentIndex() == -1) {
    info("Please Select the Cheque Type.   ");
    return true;
  }
  if (from == CbPaidBy && CbPaidBy->findText(CbPaidBy->currentText()) < 0) {
    critical("Please Select Any of the Options.   ");
    return true;
  }
  if (from == CbTmpRec && CbPaidBy->currentText() == QLatin1String("Promoter") && CbTmpRec->currentIndex() == -1) {
    critical("Please Select The Temp. Receipt Number.   ");
    return true;
  }
  // The box is rewritten with the amount as leadingMoney reads it, so the user sees the figure
  // that listRow also shows.
  if (from == TxAmount) TxAmount->setText(leadingMoney(TxAmount->text()).toString());
  // Controls a full edit locks are passed over.
  enabledFrom(following(from))->setFocus();
  return true;
}

CIRC_REGISTER_WINDOW(frmGeneralReceipt);

}  // namespace circ

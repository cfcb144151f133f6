/*
 * Ties the boxes of an agent payment to its remit grid and turns them into the records that the
 * checks, the save, the slip and the day list take. The boxes and the grid hold the payment; each
 * record is read from them afresh when asked for, so no copy can fall behind what is shown.
 * Changes run the other way through signals: a new amount restarts the spread, and a new code
 * empties what belonged to the old one. The grid must be added before the methods that use
 * remitGrid_ are called.
 */
#include "accounts/ui/AgentPaymentForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "accounts/ui/AgentPaymentParts.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"

namespace circ {

namespace {

QLineEdit* totalBox(const char* name, QWidget* parent) {
  auto* b = named(new QLineEdit(parent), name);
  b->setReadOnly(true);
  b->setAlignment(Qt::AlignRight);
  return b;
}

}  // namespace

void AgentPaymentForm::addRemitGrid(CellEditorGrid* grid) {
  remitGrid_ = grid;
  grid->setEditableColumn(ColPayment);
  bodyLayout()->addWidget(grid);
  auto* totals = new QHBoxLayout;
  TxLedgerBal = totalBox("TxLedgerBal", this);
  TxAdjustAmt = totalBox("TxAdjustAmt", this);
  TxOnAccount = totalBox("TxOnAccount", this);
  for (auto [label, box] : {std::pair{"Ledger Balance", TxLedgerBal}, {"Remit Total", TxAdjustAmt},
                            {"On Account", TxOnAccount}}) {
    totals->addWidget(new QLabel(label, this));
    totals->addWidget(box);
  }
  addPrintControls(totals);
  bodyLayout()->addLayout(totals);

  // The total boxes are created above because a change of amount writes to them through
  // storeRemitSplit().
  connect(TxAmount, &QLineEdit::textChanged, this, [this] { remitAmountChanged(*this, remitGrid_); });
  connect(grid, &CellEditorGrid::cellClicked, this, [this](int r, int c) { remitGridClicked(remitGrid_, r, c); });
  connect(grid, &CellEditorGrid::editorKey, this,
          [this](int r, int k, const QString& t) {
            // The rules and the flag are members read at each key, so a window may still set them
            // after the grid is added.
            remitEditorKey(*this, remitGrid_, r, k, t, remitRules_, refusedRemitShowsOutstanding_);
          });
}

void AgentPaymentForm::afterNewStarted() {
  for (QWidget* w : {static_cast<QWidget*>(TxBankCode), static_cast<QWidget*>(TxBankName),
                     static_cast<QWidget*>(CbChequeType), static_cast<QWidget*>(TxChqNo), static_cast<QWidget*>(DtChq),
                     static_cast<QWidget*>(CbTmpRec), static_cast<QWidget*>(TxPromoterCode),
                     static_cast<QWidget*>(TxPromoterName)})
    w->setEnabled(false);
  // Not the pay type of the payment before over boxes locked for it (choosing it again would
  // change nothing): the window's opening pay type, its rule run whether or not it changed.
  {
    // Slots connected to the combo stay silent during the change, which leaves the call below as
    // the one run of the rule. It comes after the promoter's boxes are locked, so what the rule
    // opens stays open.
    const QSignalBlocker quiet(CbPayType);
    CbPayType->setCurrentIndex(openingPayType_);
  }
  payTypeRule();
  TxAdjustAmt->setText("0.00");
  TxAgentCode->setFocus();
}

// Until this is called openingPayType_ is -1, which leaves a new payment with no pay type chosen.
void AgentPaymentForm::choosePayTypeAtOpen(int position) {
  openingPayType_ = position;
  CbPayType->setCurrentIndex(position);
}

// The boxes are read inside the lambda, when the rules run, so the check sees what is typed then
// and not what stood there at set-up.
void AgentPaymentForm::requirePayment(bool cheque) {
  requireRules([this, cheque] {
    const AgentPaymentEntry e = entryOfBoxes();
    return cheque ? checkChequePayment(e) : checkReceiptPayment(e);
  });
}

// The test answers true for a spread that is refused, after placing the editor. The editor pointer
// is taken here, at set-up, so addRemitGrid() must have run first.
void AgentPaymentForm::requireSpread() {
  require(
      [this] {
        const RemitSplit s = split();
        if (checkSpread(s.amount, s.remitTotal()).ok()) return false;
        remitGrid_->placeEditor(0, ColTarget);
        return true;
      },
      RemitSplit::kIncomplete, remitGrid_->editor());
}

// These run on any change of text, also one made by code. A lookup must therefore set the code
// first and the name after it, as lookupAgent() and lookupBank() do; in the other order a changed
// code would wipe the name just filled in.
void AgentPaymentForm::followAgentBoxes(int gridRows) {
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this, gridRows] {
    TxAgentName->clear();
    TxLocation->clear();
    LbTotal->setText("0.00");
    remitGrid_->reset(gridRows);
  });
  connect(TxBankCode, &QLineEdit::textChanged, TxBankName, &QLineEdit::clear);
  connect(TxPromoterCode, &QLineEdit::textChanged, this, [this] {
    TxPromoterName->clear();
    CbTmpRec->clear();
  });
}

// If reading the bill cycle throws, billCycle_ keeps its earlier value (1 at first) and the pay
// types are not read.
void AgentPaymentForm::readPaymentSetup() {
  trap([this] {
    billCycle_ = workingBillCycle(Db::shared(), WorkingYear::current());
    readPayTypes();
  });
}

void AgentPaymentForm::payTypeEnables() {
  const int p = CbPayType->currentIndex();
  if (p == 0) {
    // Where followAgentBoxes() is in force, emptying the code also empties the bank name, which is
    // not cleared here by itself.
    TxBankCode->clear();
    TxChqNo->clear();
    CbChequeType->setCurrentIndex(-1);
    DtChq->setDate(today());
  }
  // Position 0 is cash; every other index, -1 for nothing chosen included, opens the boxes, but
  // never while browsing.
  for (QWidget* w : {static_cast<QWidget*>(TxBankCode), static_cast<QWidget*>(TxBankName),
                     static_cast<QWidget*>(CbChequeType), static_cast<QWidget*>(TxChqNo), static_cast<QWidget*>(DtChq)})
    w->setEnabled(p != 0 && state() != State::Browse);
}

RemitSplit AgentPaymentForm::split() const { return remitSplitOf(*this, remitGrid_); }

AgentPaymentEntry AgentPaymentForm::entryOfBoxes() const {
  return {.agentCode = TxAgentCode->text(),
          .agentSerial = LbSerialNo->text(),
          .agentName = TxAgentName->text(),
          .total = TxAmount->value(),
          .payType = CbPayType->currentIndex(),
          .payTypeName = CbPayType->currentText(),
          .bankCode = TxBankCode->text(),
          .bankName = TxBankName->text(),
          .chequeType = CbChequeType->currentIndex(),
          .chequeNo = TxChqNo->text(),
          .byPromoter = CbPaidBy->currentIndex() == 1,
          .promoterCode = TxPromoterCode->text(),
          .leafChosen = CbTmpRec->currentIndex() >= 0};
}

NewReceipt AgentPaymentForm::paymentInBoxes() const {
  NewReceipt r;
  r.date = DtReceipt->date();
  r.agentCode = TxAgentCode->text();
  r.agentSerial = LbSerialNo->text();
  r.payType = CbPayType->currentIndex();
  r.security = ChSecurity->isChecked();
  r.bankCode = TxBankCode->text();
  r.chequeType = CbChequeType->currentIndex();
  r.chequeNo = TxChqNo->text();
  r.chequeDate = DtChq->date();
  r.remarks = TxRemarks->text();
  r.total = TxAmount->value();
  r.status = leadingMoney(LbTotal->text());
  // loadPromoterLeaves() fills the list with nothing selected, so a leaf counts only once it is
  // picked; until then the text is empty.
  r.leaf = CbTmpRec->currentIndex() >= 0 ? CbTmpRec->currentText() : QString();
  r.promoterCode = TxPromoterCode->text();
  r.byPromoter = CbPaidBy->currentIndex() == 1;
  r.useFlag = ctx().UserTypeFlag;
  // Products without a remit post no line: payments of 60.00, 0.00 and 40.00 give two lines.
  // postedRows() returns its rows by value, so the loop does not need the temporary split to live
  // on.
  for (const RemitRow& row : split().postedRows()) r.lines.push_back({row.productCode, leadingMoney(row.payment)});
  return r;
}

// receiptCode, chequeLine, chequeVoucher and shown keep their defaults here, as the boxes do not
// hold them.
SlipData AgentPaymentForm::slipOfBoxes() const {
  SlipData d;
  d.receiptNo = LbReceipt->text().trimmed();
  d.date = DtReceipt->date();
  d.agentCode = TxAgentCode->text();
  d.agentName = TxAgentName->text();
  d.location = TxLocation->text();
  d.amountText = TxAmount->text();
  d.remarks = TxRemarks->text();
  d.payType = CbPayType->currentIndex();
  d.chequeNo = TxChqNo->text();
  d.chequeDate = DtChq->date();
  d.bankName = TxBankName->text();
  d.security = ChSecurity->isChecked();
  return d;
}

// The order must match the columns of AgentDayList from "Receipt No" to "Remarks": its
// afterWriteBack() takes the amount from index 4 and compares index 5 with the word "Security", so
// neither the positions nor that word can change alone.
QStringList AgentPaymentForm::listRowOfBoxes() const {
  return {LbReceipt->text(),
          TxAgentCode->text(),
          TxAgentName->text(),
          CbPayType->currentIndex() == 0 ? "Cash" : "Cheque",
          TxAmount->value().toString(),
          ChSecurity->isChecked() ? "Security" : "Sales",
          TxRemarks->text()};
}

// Only an empty result hands the key on to the window's own rules; true and false both settle it
// here.
std::optional<bool> AgentPaymentForm::openingKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // F7 is the Print button's key, as its caption says; Esc does nothing here.
  if (key == Qt::Key_F7) {
    pressButton(CmPrint);
    return true;
  }
  if (key == Qt::Key_Escape) return true;
  if (receiver == TxAgentCode) {
    // Reset before the enabled test and for every key, not just those that change the code, so
    // balances shown for an agent do not outlast a key pressed in its box.
    LbTotal->setText("0.00");
    TxLedgerBal->setText(agentKeys_.ledgerCleared);
    if (!TxAgentCode->isEnabled()) return false;
    if (key == Qt::Key_F1) {
      trap([this] { agentLookup(); });
      return true;
    }
    if (enter) {
      trap([this] { loadAgent(); });
      // Tested after the load: with onWhenNamed, an agent whose name is still empty then keeps the
      // focus in the code box.
      if (!(agentKeys_.onWhenNamed ? TxAgentName : TxAgentCode)->text().isEmpty()) TxLocation->setFocus();
      return true;
    }
    return false;
  }
  if (receiver == CbPayType) payTypeEnables();
  if (enter && receiver == DtReceipt) {
    TxAgentCode->setFocus();
    return true;
  }
  return std::nullopt;
}

}  // namespace circ

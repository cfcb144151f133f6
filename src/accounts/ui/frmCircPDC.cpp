/*
 * Takes in an agent's post-dated cheque, spreads its amount over the rows of a balance grid and
 * saves it as one voucher through the working PdcStore. loadAgent fills the grid, onOtherKey leads
 * Enter from box to box, and saveNew stores what the boxes hold. loadRecord shows a stored line
 * instead, which can be printed but not edited. After a save voucher_ names the cheque, after a
 * load line_ does, and shownCheque_ keeps the stored image for the slip. Dates set by code go
 * through setDay, so that dateChanged judges only the user's own.
 */
#include "accounts/ui/frmCircPDC.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "accounts/core/AgentBalance.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/ui/AgentPaymentParts.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

frmCircPDC::frmCircPDC() {
  setObjectName("frmCircPDC");
  setCaption("Post Dated Cheque", "Post Dated Cheque");

  addDayAndNumber();
  // The unit is read on every call: U1 gives the series CPDC_U1. The product code takes no part,
  // unlike in the receipt window.
  setCodeSeries([] { return "CPDC_" + ctx().UnitCode; });
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  addRow("Agent Serialno", {LbSerialNo});
  TxAgentName = addBox("TxAgentName", "Agent Name");
  TxLocation = addBox("TxLocation", "Location");
  addChequeBoxes();
  CbPaidBy = addComboBox("CbPaidBy", "Paid By", {"Direct", "Promoter"});
  TxPromoterCode = addBox("TxPromoterCode", "Promoter");
  TxPromoterName = addBox("TxPromoterName", QString(), TxPromoterCode);
  CbTmpRec = named(new QComboBox(this), "CbTmpRec");
  addRow("Temp No", {CbTmpRec});
  TxRemarks = addBox("TxRemarks", "Remarks");
  TxAmount = named(new AmountEdit(this), "TxAmount");
  ChSecurity = named(new QCheckBox("Security", this), "ChSecurity");
  addRow("Amount", {TxAmount, ChSecurity});
  alwaysEnabled(ChSecurity);
  LbTotal = named(new QLabel("0.00", this), "LbTotal");
  addRow(QString(), {LbTotal});
  flowFieldsBeside(CbChequeType);

  GrPDC = named(new CellEditorGrid("GrPDC", "TxAdj",
                                   {{"Type", 500}, {"Product", 3500}, {"Product code", 0}, {"Outstanding", 1250},
                                    {"Target", 1250}, {"Payments", 1000}, {"Balance", 1000}, {QString(), 0}},
                                   6, this),
                "GrPDCFrame");
  addRemitGrid(GrPDC);

  setCancelClears(false);
  selectOnFocus({TxAgentCode, TxAgentName, TxAmount, TxBankCode, TxBankName, TxChqNo, TxLocation, TxRemarks});
  setNewFocus(TxAgentCode);

  guardYear(OnNew | OnSave);
  // Returns false on both paths, so Edit is refused whatever is shown; FinDefault only picks the
  // message.
  addGuard(
      [] {
        if (ctx().FinDefault) critical("Editing Receipts is not Allowed.   ");
        else critical(kYearClosedMessage);
        return false;
      },
      OnEdit);
  requirePayment(true);
  // The code shown since New already stored for this date: only a new voucher helps.
  require([this] { return workingPdcStore(Db::shared()).previewTaken(LbReceipt->text(), DtReceipt->date()); },
          kPdcDuplicate, CmNew);
  requireSpread();
  refusedRemitShowsOutstanding_ = true;
  remitRules_.refusalRewritesRow = true;
  remitRules_.enterBelowZeroUnchecked = true;
  // The editor over the target (a refused save) offers the target, and each placement leaves
  // a blank row at the grid's end.
  GrPDC->setEditorTakesAnyCell(true);
  GrPDC->setGrowOnEveryPlacement(true);

  followAgentBoxes(6);
  connect(CbPayType, &QComboBox::currentIndexChanged, this, &frmCircPDC::payTypeRule);
  connect(CbPaidBy, &QComboBox::currentIndexChanged, this, &frmCircPDC::paidByRule);
  connect(ChSecurity, &QCheckBox::clicked, this, &frmCircPDC::securityClicked);
  connect(DtReceipt, &QDateEdit::dateChanged, this, &frmCircPDC::dateChanged);
  onF1(TxBankCode, [this] { lookupBank(*this, chequeBankLookupRequest(WorkingYear::current(), TxBankCode->text())); });
  // The leaves listed belong to the promoter chosen before. Emptying the list first means a fetch
  // that fails leaves none of them to pick.
  onF1(TxPromoterCode, [this] {
    lookupPromoter(*this);
    CbTmpRec->clear();
    trap([this] { loadPromoterLeaves(*this); });
  });
  deleteClears(TxBankCode, TxBankName);

  readPaymentSetup();
  setDay(DtReceipt, today());
  setDay(DtChq, today());
  choosePayTypeAtOpen(CbPayType->count() > 1 ? 1 : CbPayType->count() - 1);
  boundToColumns(qualified(ctx().FinDb, "circ_pdc"), {{TxChqNo, "pdc_chq_no"}, {TxRemarks, "pdc_remarks"}});
  openWindow();
}

void frmCircPDC::SetForm(const QDate& date) {
  setDay(DtReceipt, date);
  CmNew_Click();
}

// QDateEdit sends dateChanged while setDate is still running, so the flag is up for just that
// call. Without it, showing a stored cheque with a past date would bring up the message and put
// today in its place.
void frmCircPDC::setDay(QDateEdit* box, const QDate& d) {
  settingDate_ = true;
  box->setDate(d);
  settingDate_ = false;
}

// Judges DtReceipt, not the cheque's own date in DtChq. With today at the 10th, a change to the
// 9th or 10th gives the message and leaves the 10th, while the 11th stays.
void frmCircPDC::dateChanged() {
  // The user's own dates only: a cheque of today or before is no post-dated cheque.
  if (settingDate_ || DtReceipt->date() > today()) return;
  info(kDateRule);
  setDay(DtReceipt, today());
  DtReceipt->setFocus();
}

void frmCircPDC::modeChanged(bool entry) {
  CmPrint->setEnabled(!entry);
  if (entry)
    for (QWidget* w : {static_cast<QWidget*>(TxPromoterCode), static_cast<QWidget*>(TxPromoterName),
                       static_cast<QWidget*>(CbTmpRec)})
      w->setEnabled(false);
  // A changed index runs paidByRule, but a box already at -1 sends no signal, which is why the
  // promoter boxes are also disabled directly above.
  CbPaidBy->setCurrentIndex(-1);
}

void frmCircPDC::ClearFields() {
  LbReceipt->clear();
  LbSerialNo->clear();
  for (QLineEdit* b : {TxAgentCode, TxLocation, TxChqNo, TxRemarks, TxBankCode}) b->clear();
  // A leaf and promoter shown with a stored cheque belong to that cheque, not to the next one.
  TxPromoterCode->clear();
  TxPromoterName->clear();
  CbTmpRec->clear();
  CbChequeType->setCurrentIndex(-1);
  setDay(DtChq, today());
  TxAmount->setText("0.00");
  TxLedgerBal->setText("0.00");
  // These three describe one cheque and are emptied together; a leftover would let the next slip
  // be matched with the wrong stored record.
  voucher_.clear();
  line_.clear();
  shownCheque_ = {};
}

// ---- the agent and the grid ----

void frmCircPDC::loadAgent() {
  // ChSecurity decides what is read: security balances are shown without targets, sales balances
  // with them and for billCycle_. Both use the receipt date, so that has to be set before the
  // agent is loaded.
  const AgentBalance rules(Db::shared(), WorkingYear::current(), AgentBalance::Rules::Cheque);
  if (ChSecurity->isChecked()) {
    showAgentBalances(*this, GrPDC, rules.security(TxAgentCode->text(), DtReceipt->date()), false);
    return;
  }
  showAgentBalances(*this, GrPDC, rules.sales(TxAgentCode->text(), DtReceipt->date(), billCycle_), true);
}

// Bound to clicked rather than toggled, so a setChecked in code does not run it. The grid is
// emptied first and therefore stays empty when no agent is named.
void frmCircPDC::securityClicked() {
  GrPDC->reset(7);
  if (TxAgentName->text().isEmpty()) {
    info("Please Select Agent Code.   ");
    TxAgentCode->setFocus();
    return;
  }
  trap([this] {
    const AgentBalances b = AgentBalance(Db::shared(), WorkingYear::current(), AgentBalance::Rules::Cheque)
                                .voucherMonth(TxAgentCode->text(), DtReceipt->date(), ChSecurity->isChecked());
    showAgentBalances(*this, GrPDC, b, false);
    // The lone daily row of an agent without a period takes its payment as 0.00.
    if (b.rows.size() == 1 && b.rows[0].receiptNo != QLatin1String("B")) GrPDC->setText(0, ColPayment, "0.00");
  });
}

// ---- payment inputs ----

void frmCircPDC::payTypeRule() {
  if (CbPayType->currentIndex() == 1) trap([this] { warnOfDishonour(TxAgentCode->text(), LbSerialNo->text()); });
  payTypeEnables();
}

void frmCircPDC::paidByRule() {
  const bool promoter = CbPaidBy->currentIndex() == 1;
  if (!promoter) {
    TxPromoterCode->clear();
    // Only a promoter's cheque is written on a leaf (also one shown before, with an empty code).
    CbTmpRec->clear();
  }
  for (QWidget* w : {static_cast<QWidget*>(TxPromoterCode), static_cast<QWidget*>(TxPromoterName),
                     static_cast<QWidget*>(CbTmpRec)})
    w->setEnabled(promoter && state() != State::Browse);
}

// ---- keys ----

void frmCircPDC::agentLookup() {
  // An empty box lists the agents billed by the bill run; typed text finds any agent.
  lookupAgent(*this, chequeAgentLookupRequest(WorkingYear::current(), TxAgentCode->text()));
}

bool frmCircPDC::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  // A key that openingKey has dealt with ends here with its answer. After that only Enter counts:
  // true means it was taken, even where the focus stays because something is missing.
  if (const auto taken = openingKey(e, receiver)) return *taken;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == TxLocation) {
    CbPayType->setFocus();
  } else if (receiver == CbPayType) {
    // Index 0 needs no bank or cheque and skips to the remarks. The others go through bank, cheque
    // type, number, date and Paid By in turn.
    if (CbPayType->currentIndex() == 0) {
      TxRemarks->setFocus();
    } else {
      if (CbPayType->currentIndex() == 1) trap([this] { warnOfDishonour(TxAgentCode->text(), LbSerialNo->text()); });
      TxBankCode->setFocus();
    }
  } else if (receiver == TxBankCode) {
    if (TxBankCode->text().isEmpty() || TxBankName->text().isEmpty()) {
      critical("Please Select a Bank.   ");
      TxBankCode->setFocus();
    } else {
      CbChequeType->setFocus();
    }
  } else if (receiver == CbChequeType) {
    // Only a cheque is held for its type; a draft's number comes next.
    if (CbChequeType->currentIndex() == -1 && chequeChosen()) info("Please Select the Cheque Type.   ");
    else TxChqNo->setFocus();
  } else if (receiver == TxChqNo) {
    if (TxChqNo->text().isEmpty()) {
      critical(ofPayType("Please Enter the Cheque No.  "));
      TxChqNo->setFocus();
    } else {
      DtChq->setFocus();
    }
  } else if (receiver == DtChq) {
    CbPaidBy->setFocus();
  } else if (receiver == CbPaidBy) {
    if (CbPaidBy->currentIndex() == 1) TxPromoterCode->setFocus();
    else if (CbPaidBy->currentIndex() == 0) TxRemarks->setFocus();
  } else if (receiver == TxPromoterCode) {
    if (TxPromoterCode->text().isEmpty()) info("Please Select Promoter.   ");
    else CbTmpRec->setFocus();
  } else if (receiver == CbTmpRec) {
    TxRemarks->setFocus();
  } else if (receiver == TxRemarks) {
    TxAmount->setFocus();
  } else if (receiver == TxAmount) {
    // Enter moves to the first payment cell only with an amount to spread and a product to spread
    // it on; at 0.00 or with an empty first row the focus stays here.
    if (!TxAmount->value().isZero() && !GrPDC->text(0, ColProduct).isEmpty()) GrPDC->placeEditor(0, ColPayment);
  } else {
    return false;
  }
  return true;
}

// ---- saving ----

void frmCircPDC::saveNew(Db& db) {
  NewReceipt p = paymentInBoxes();
  // Every cheque is stored as a sales one, whatever the grid showed.
  p.security = false;
  QString code;
  const QString preview = LbReceipt->text();
  // The store gets the code shown along with the cheque and returns the one it used. voucher_ is
  // set only after the transaction call has returned, so an exception leaves the earlier value in
  // place.
  ReceiptPosting::inTransaction(db, [&] { code = workingPdcStore(db).save(p, ctx().ProductGroupCode, preview); });
  voucher_ = code;
  line_.clear();
  shownCheque_ = ShownRecord::read(db, PdcStore::shownParts(WorkingYear::current(), code, true, true));
  showCode(code);
}

QStringList frmCircPDC::listRow() const {
  // The last value marks a row that names its voucher, not a line.
  QStringList row = listRowOfBoxes();
  row[5] = "Sales";
  return row << "V";
}

// ---- a stored line ----

bool frmCircPDC::loadRecord(const QString& key) {
  const auto l = workingPdcStore(Db::shared()).load(key);
  // A key that finds no line also returns true and leaves every box as it was.
  if (!l) return true;
  setDay(DtReceipt, l->date);
  LbReceipt->setText(l->shownNo);
  LbSerialNo->setText(l->agentSerial);
  TxAgentCode->setText(l->agentCode);
  TxLocation->setText(l->location);
  TxAgentName->setText(l->agentName);
  TxBankCode->setText(l->bankCode);
  TxBankName->setText(l->bankName);
  TxRemarks->setText(l->remarks);
  // A changed index runs payTypeRule at once, and at index 1 that checks TxAgentCode and
  // LbSerialNo for dishonour, so both are filled above with this cheque's agent.
  CbPayType->setCurrentIndex(l->payType);
  CbChequeType->setCurrentIndex(l->chequeType);
  TxChqNo->setText(l->chequeNo);
  // QDateEdit ignores an invalid date, so passing one on would leave the date of the cheque shown
  // before; today is shown instead.
  setDay(DtChq, l->chequeDate.isValid() ? l->chequeDate : today());
  TxAmount->setText(l->amount.toString());
  CbTmpRec->clear();
  if (!l->leaf.isEmpty()) {
    CbTmpRec->addItem(l->leaf);
    CbTmpRec->setCurrentIndex(0);
  }
  LbTotal->setText(l->status.toString());
  // Dark red above zero, dark green otherwise: 0.01 is red, 0.00 and -5.00 are green.
  LbTotal->setStyleSheet(l->status > Money() ? "color: rgb(128, 0, 0)" : "color: rgb(0, 64, 0)");
  // A loaded cheque is known by its line, a saved one by its voucher. CmPrint_Click sends the line
  // only while voucher_ is empty, so a voucher left here would hide the line.
  voucher_.clear();
  line_ = l->lineNo;
  shownCheque_ = ShownRecord::read(Db::shared(), PdcStore::shownParts(WorkingYear::current(), line_, false));
  CmPrint->setEnabled(true);
  return true;
}

// ---- the slip ----

void frmCircPDC::CmPrint_Click() {
  if (!yearOpenForChanges()) return;
  SlipData d = slipOfBoxes();
  d.chequeVoucher = voucher_;
  d.chequeLine = voucher_.isEmpty() ? line_ : QString();
  d.shown = shownCheque_;
  ReceiptSlip::printCheque(WorkingYear::current(), WorkSession::current(), d, TxRecCount->text());
}

CIRC_REGISTER_WINDOW(frmCircPDC);

}  // namespace circ

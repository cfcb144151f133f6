/*
 * Enters, shows and prints an agent's circulation receipt, and lets an edit add a promoter to one
 * stored without. loadAgent or securityChanged fills the balance grid, and saveNew posts the boxes
 * in one transaction. loadRecord shows a stored receipt and sets off the same pay type and
 * promoter rules as a user's choice. receiptCode_ keeps the voucher number even where the box
 * shows another one, and shownReceipt_ keeps the receipt as stored. saveEdit and the slip work
 * from these two, so they have to describe the same receipt.
 */
#include "accounts/ui/frmCircReceipt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSqlRecord>

#include "accounts/core/AgentBalance.h"
#include "accounts/ui/AgentPaymentParts.h"
#include "accounts/core/ReceiptList.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {

// One value for the whole program, returned by reference so that GetPdt can set it. loadRecord
// reads it in two ways: any value but 0 asks for the consolidated lookup, but only 1 puts the
// master number in the box. With 0 or 2 the box shows rec_no, unless the user works with the
// second number.
int& consolidatedView() {
  static int v = 0;
  return v;
}



}  // namespace

void frmCircReceipt::GetPdt(int consolidated) { consolidatedView() = consolidated; }

frmCircReceipt::frmCircReceipt() {
  setObjectName("frmCircReceipt");
  setCaption("Circulation Receipt", "Circulation Receipt");

  addDayAndNumber();
  setCodeSeries([] { return ctx().ProductCode + "_CREC_" + ctx().UnitCode; });
  TxAgentCode = addBox("TxAgentCode", "Agent");
  TxAgentName = addBox("TxAgentName", QString(), TxAgentCode);
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  // Hidden but still filled, because dishonourAlert passes its text on with the agent code.
  LbSerialNo->hide();
  TxLocation = addBox("TxLocation", "Location");
  addChequeBoxes(true);
  TxCardNumber = named(new AmountEdit(this, 16, 0), "TxCardNumber");
  addRow("Card No", {TxCardNumber});
  TxName = addBox("TxName", "Name");
  DtExpiry = dayBox("DtExpiry", this);
  addRow("Expiry Date", {DtExpiry});
  TxAmount = named(new AmountEdit(this), "TxAmount");
  ChSecurity = named(new QCheckBox("Security", this), "ChSecurity");
  addRow("Amount", {TxAmount, ChSecurity});
  CbPaidBy = addComboBox("CbPaidBy", "Paid By", {"Direct", "Promoter"});
  TxPromoterCode = addBox("TxPromoterCode", "Promoter");
  TxPromoterName = addBox("TxPromoterName", QString(), TxPromoterCode);
  CbTmpRec = named(new QComboBox(this), "CbTmpRec");
  // Shares its row with CbTmpRec, one of the two being visible at a time: this box shows the leaf
  // of a stored receipt, the list offers leaves to pick.
  TxTmpRec = named(new QLineEdit(this), "TxTmpRec");
  TxTmpRec->setReadOnly(true);
  TxTmpRec->hide();
  addRow("Temp No", {CbTmpRec, TxTmpRec});
  alwaysEnabled(TxTmpRec);
  TxRemarks = addBox("TxRemarks", "Remarks");
  LbTotal = named(new QLabel("0.00", this), "LbTotal");
  addRow(QString(), {LbTotal, LbSerialNo});
  flowFieldsBeside(TxCardNumber);

  GrCal = named(new CellEditorGrid("GrCal", "TxAdj",
                                   {{"Receipt No", 1800}, {"Product", 2500}, {QString(), 0}, {"Outstanding", 1350},
                                    {"Target", 1350}, {"Payments", 1300}, {"Balance", 1300}, {QString(), 0}},
                                   7, this),
                "GrCalFrame");
  addRemitGrid(GrCal);

  setCancelClears(false);
  selectOnFocus({TxAgentCode, TxAgentName, TxBankCode, TxBankName, TxCardNumber, TxName, TxChqNo, TxLocation,
                 TxRemarks, TxPromoterCode, TxAmount});
  setNewFocus(TxAgentCode);

  guardYear(OnNew | OnSave);
  // Only a receipt loaded or saved here is completed: New and Cancel leave a previewed number.
  guardShownRecord(OnEdit);
  addGuard(
      [this] {
        // loadRecord leaves -1 only for a receipt stored without a promoter code, and just that
        // index passes; 0 and 1 both refuse the edit.
        if (CbPaidBy->currentIndex() == -1) return true;
        critical("You are Not allowed to Edit This Receipt");
        return false;
      },
      OnEdit);
  requirePayment(false);
  // The number shown since New already used at another workstation: the next one is offered.
  require(
      [this] {
        // The number in the box is only a preview until the save. When it is taken, a fresh
        // preview replaces it before the save is refused, so saving again tries the new number.
        if (!ReceiptPosting(Db::shared(), workingPosting()).voucherHasLines(LbReceipt->text())) return false;
        previewCode();
        return true;
      },
      kReceiptNoTaken, CmNew);
  requireSpread();

  followAgentBoxes(7);
  // Enter in the agent box moves on once the agent is found; a key there empties the ledger to "0".
  agentKeys_.ledgerCleared = QStringLiteral("0");
  agentKeys_.onWhenNamed = true;
  // A changed promoter name empties the leaf list, whether the user or code changed it. Code that
  // sets the name must do so before it fills the list, as loadRecord and the F1 handler do.
  connect(TxPromoterName, &QLineEdit::textChanged, CbTmpRec, &QComboBox::clear);
  connect(CbPayType, &QComboBox::currentIndexChanged, this, &frmCircReceipt::payTypeRule);
  connect(CbPaidBy, &QComboBox::currentIndexChanged, this, &frmCircReceipt::paidByRule);
  connect(ChSecurity, &QCheckBox::toggled, this, &frmCircReceipt::securityChanged);
  onF1(TxBankCode, [this] { bankLookup(); });
  onF1(TxPromoterCode, [this] {
    promoterLookup();
    loadLeaves();
  });

  readPaymentSetup();
  choosePayTypeAtOpen(CbPayType->count() > 0 ? 0 : -1);
  boundToColumns(qualified(ctx().FinDb, "circ_receipt"), {{TxChqNo, "rec_chq_no"},
                                                          {TxRemarks, "rec_remarks"},
                                                          {TxName, "rec_name"}});
  openWindow();
  ChSecurity->setEnabled(false);
}

// ---- states ----

void frmCircReceipt::SetForm(const QDate& date) {
  // This day lasts only until New has started: afterNewStarted then puts in the day that
  // nextReceiptDay proposes.
  DtReceipt->setDate(date);
  CmNew_Click();
}

void frmCircReceipt::modeChanged(bool entry) {
  CmPrint->setEnabled(!entry);
  // CbPaidBy, TxPromoterCode and CbTmpRec are not in this list. Setting Paid By to Promoter makes
  // paidByRule open the other two, whose contents saveEdit stores.
  if (entry && EditMode()) {
    // An edit completes the promoter of a receipt stored without one, and nothing else.
    for (QWidget* w : {static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                       static_cast<QWidget*>(TxLocation), static_cast<QWidget*>(CbPayType),
                       static_cast<QWidget*>(TxCardNumber), static_cast<QWidget*>(TxName),
                       static_cast<QWidget*>(DtExpiry), static_cast<QWidget*>(TxBankCode),
                       static_cast<QWidget*>(TxBankName), static_cast<QWidget*>(CbChequeType),
                       static_cast<QWidget*>(TxChqNo), static_cast<QWidget*>(DtChq), static_cast<QWidget*>(ChSecurity),
                       static_cast<QWidget*>(TxRemarks), static_cast<QWidget*>(TxAmount), static_cast<QWidget*>(LbTotal),
                       static_cast<QWidget*>(TxPromoterName)})
      w->setEnabled(false);
  }
}

// modeChanged turns Print on when entry ends. After a cancel the boxes may hold an entry that was
// never stored, so Print goes off until a receipt is loaded or saved.
void frmCircReceipt::afterCancel() { CmPrint->setEnabled(false); }

void frmCircReceipt::afterSaved(bool edited) {
  // The day's list receives a new receipt; it is opened first when it is not open.
  if (!edited) openListBehind(QStringLiteral("frmCircReceiptList"), this);
}

void frmCircReceipt::ClearFields() {
  // A viewed receipt's leaf box gives way to the list of free leaves.
  TxTmpRec->hide();
  CbTmpRec->show();
  LbReceipt->clear();
  LbSerialNo->clear();
  for (QLineEdit* b : {TxAgentCode, TxLocation, TxPromoterCode, TxPromoterName, TxChqNo, TxRemarks, TxBankCode})
    b->clear();
  CbPaidBy->setCurrentIndex(-1);
  CbTmpRec->clear();
  CbChequeType->setCurrentIndex(-1);
  DtChq->setDate(today());
  TxAmount->setText("0.00");
  TxLedgerBal->setText("0.00");
  ChSecurity->setChecked(false);
  ChSecurity->setEnabled(false);
  receiptCode_.clear();
  shownReceipt_ = {};
}

// A receipt shown after another: no leaf, grid, colour or voucher of the one before.
void frmCircReceipt::clearExtraState() {
  TxTmpRec->hide();
  CbTmpRec->show();
  CbTmpRec->clear();
  LbTotal->setStyleSheet(QString());
  resetGrid();
  receiptCode_.clear();
  shownReceipt_ = {};
}

void frmCircReceipt::afterNewStarted() {
  DtReceipt->setDate(nextReceiptDay(WorkingYear::current()));
  // The card of the receipt before is not this one's.
  TxCardNumber->clear();
  TxName->clear();
  DtExpiry->setDate(today());
  AgentPaymentForm::afterNewStarted();
}

// ---- the agent and the grid ----

void frmCircReceipt::resetGrid() { GrCal->reset(7); }

void frmCircReceipt::agentLookup() {
  lookupAgent(*this, receiptAgentLookupRequest(WorkingYear::current(), TxAgentCode->text()));
}

void frmCircReceipt::loadAgent() {
  // An empty name box means that no agent was found for the code, so no balances are read. Only
  // sales balances come from here; the security ones come from securityChanged.
  if (TxAgentName->text().isEmpty()) {
    critical("Please Press F1");
    return;
  }
  const AgentBalances b =
      AgentBalance(Db::shared(), WorkingYear::current()).sales(TxAgentCode->text(), DtReceipt->date(), billCycle_);
  showBalances(b, true);
}

void frmCircReceipt::showBalances(const AgentBalances& b, bool withTarget) {
  showAgentBalances(*this, GrCal, b, withTarget);
}

// Ticking and unticking both empty the grid. Unticking stops there: the sales balances come back
// only when the agent is loaded again.
void frmCircReceipt::securityChanged() {
  resetGrid();
  if (TxAgentName->text().isEmpty()) {
    info("Please Select Agent Code.   ");
    TxAgentCode->setFocus();
    return;
  }
  if (!ChSecurity->isChecked()) return;
  trap([this] {
    showBalances(AgentBalance(Db::shared(), WorkingYear::current()).security(TxAgentCode->text(), DtReceipt->date()),
                 false);
  });
}

// ---- payment inputs ----

void frmCircReceipt::payTypeRule() {
  // Index 0 empties and closes the bank, cheque and card boxes. Index 3 opens card and bank and
  // empties the cheque number and type. Any other index above 0 opens bank and cheque, and -1
  // changes nothing. Opening needs an entry in progress: in Browse the same lines disable the
  // boxes.
  const int p = CbPayType->currentIndex();
  const QList<QWidget*> bank{TxBankCode, TxBankName, CbChequeType, TxChqNo, DtChq};
  const QList<QWidget*> card{TxCardNumber, TxName, DtExpiry};
  if (p == 1) dishonourAlert();
  if (p == 0) {
    TxBankCode->clear();
    TxChqNo->clear();
    CbChequeType->setCurrentIndex(-1);
    DtChq->setDate(today());
    for (QWidget* w : bank + card) w->setEnabled(false);
  } else if (p == 3) {
    for (QWidget* w : card + QList<QWidget*>{TxBankCode, TxBankName}) w->setEnabled(state() != State::Browse);
    TxBankCode->clear();
    TxChqNo->clear();
    CbChequeType->setCurrentIndex(-1);
  } else if (p > 0) {
    for (QWidget* w : bank) w->setEnabled(state() != State::Browse);
  }
}

void frmCircReceipt::paidByRule() {
  const bool promoter = CbPaidBy->currentIndex() == 1;
  if (!promoter) TxPromoterCode->clear();
  for (QWidget* w : {static_cast<QWidget*>(TxPromoterCode), static_cast<QWidget*>(TxPromoterName),
                     static_cast<QWidget*>(CbTmpRec)})
    w->setEnabled(promoter && state() != State::Browse);
}

void frmCircReceipt::dishonourAlert() {
  trap([this] { warnOfDishonour(TxAgentCode->text(), LbSerialNo->text()); });
}

void frmCircReceipt::bankLookup() { lookupBank(*this); }

void frmCircReceipt::promoterLookup() { lookupPromoter(*this); }

void frmCircReceipt::loadLeaves() {
  trap([this] { loadPromoterLeaves(*this); });
}

// ---- keys ----

bool frmCircReceipt::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (const auto taken = openingKey(e, receiver)) return *taken;
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (receiver == TxPromoterCode && key != Qt::Key_F1) {
    // The leaves of the code as it stands when the key goes down.
    loadLeaves();
    if (enter && !TxPromoterCode->text().trimmed().isEmpty() && CbTmpRec->isVisible()) CbTmpRec->setFocus();
    // Only Enter is taken here; other keys return false and can still reach the box. Typing 1, 2
    // and Enter into an empty box therefore loads the leaves for no code, then for 1, then for 12.
    return enter;
  }
  if (!enter) return false;
  if (receiver == TxAmount) {
    if (TxAmount->value().isZero()) return true;
    if (!GrCal->text(0, ColProduct).isEmpty()) GrCal->placeEditor(0, ColPayment);
  } else if (receiver == TxLocation) {
    CbPayType->setFocus();
  } else if (receiver == CbPayType) {
    if (CbPayType->currentIndex() == 1) dishonourAlert();
    CbPaidBy->setFocus();
  } else if (receiver == CbChequeType) {
    // Only a cheque is held for its type; a draft's number comes next.
    if (CbChequeType->currentIndex() == -1 && chequeChosen()) info("Please Select the Cheque Type.   ");
    else TxChqNo->setFocus();
  } else if (receiver == TxChqNo) {
    DtChq->setFocus();
  } else if (receiver == DtChq) {
    CbPaidBy->setFocus();
  } else if (receiver == TxBankCode) {
    // Index 1 and 2 need a bank before the cheque type, index 3 has no cheque and goes on to Paid
    // By. At other positions Enter is taken and the focus stays.
    const int p = CbPayType->currentIndex();
    if (p == 1 || p == 2) {
      if (TxBankCode->text().isEmpty() || TxBankName->text().isEmpty()) info("Please Select Bank.   ");
      else CbChequeType->setFocus();
    } else if (p == 3) {
      CbPaidBy->setFocus();
    }
  } else if (receiver == TxCardNumber) {
    // Counts the characters in the box: 15 bring the message and hold the focus, 16 go on to the
    // name.
    if (TxCardNumber->text().size() != 16) critical("Please enter the 16 digit card number.   ");
    else TxName->setFocus();
  } else if (receiver == TxName) {
    if (TxName->text().isEmpty()) critical("Please Enter the Card Holder Name.  ");
    else DtExpiry->setFocus();
  } else if (receiver == DtExpiry) {
    TxBankCode->setFocus();
  } else if (receiver == CbPaidBy) {
    if (CbPaidBy->currentIndex() == 1) TxPromoterCode->setFocus();
    else if (CbPaidBy->currentIndex() == 0) TxRemarks->setFocus();
  } else if (receiver == CbTmpRec) {
    // During an edit modeChanged has the remarks disabled, so Enter goes from the leaf straight to
    // the CmNew button.
    if (TxRemarks->isEnabled()) TxRemarks->setFocus();
    else CmNew->setFocus();
  } else if (receiver == TxRemarks) {
    TxAmount->setFocus();
  } else {
    return false;
  }
  return true;
}

// ---- saving ----

void frmCircReceipt::saveNew(Db& db) {
  NewReceipt r = paymentInBoxes();
  r.cardNo = TxCardNumber->text();
  r.cardName = TxName->text();
  r.cardExpiry = DtExpiry->date();
  SavedReceipt saved;
  // receiptCode_ changes only after the transaction call has returned, so a save that throws
  // leaves the former number in place. takeShownReceipt comes last because it reads the stored
  // receipt by that new number.
  ReceiptPosting::inTransaction(db, [&] { saved = ReceiptPosting(db, workingPosting()).save(r); });
  receiptCode_ = saved.code;
  showCode(saved.code);
  takeShownReceipt();
}

int frmCircReceipt::saveEdit(Db& db) {
  const QString leaf = CbTmpRec->currentIndex() >= 0 ? CbTmpRec->currentText() : QString();
  try {
    ReceiptPosting(db, workingPosting()).attachPromoter(shownReceipt_, receiptCode_, TxPromoterCode->text(), leaf);
    // Its own change is not another workstation's: the next write compares with it.
    shownReceipt_.retake(db);
  } catch (const ReceiptRefused& e) {
    // Completed or cancelled at another workstation since it was shown: the refusal Edit gives
    // such a receipt, and the receipt shown as it is now.
    if (e.message == kNotAllowedToEdit) throw ChangedElsewhere{kNotAllowedToEdit, true};
    throw;
  }
  // Reached only when attachPromoter and retake have both gone through; a refusal leaves by
  // exception.
  return 1;
}

// The key is copied before anything is reset, because ClearFields empties LbReceipt and
// receiptCode_ alike and loadRecord would then get an empty key. Entry ends before the load, so
// the rules it sets off find Browse and keep their boxes disabled.
void frmCircReceipt::showAfresh() {
  // The key a list hands over: the second number to a user of the second books, else the voucher.
  const QString key = ctx().UserTypeFlag ? LbReceipt->text() : receiptCode_;
  SetMode(false);
  startFresh();
  loadRecord(key);
  recordShown();
}

QStringList frmCircReceipt::listRow() const { return listRowOfBoxes(); }

// ---- a stored receipt ----

bool frmCircReceipt::loadRecord(const QString& key) {
  const bool second = ctx().UserTypeFlag;
  const QSqlRecord q = storedReceiptLine(Db::shared(), WorkingYear::current(), key, consolidatedView() != 0, second);
  if (!q.isEmpty()) {
    const auto v = [&](const char* c) { return q.value(c); };
    // "Paid By" belongs to the receipt shown: one without a promoter may then be completed.
    CbPaidBy->setCurrentIndex(-1);
    DtReceipt->setDate(v("rec_date").toDate());
    receiptCode_ = v("rec_master_no").toString();
    // The box may show the second number, the master number or rec_no. receiptCode_ holds the
    // master number in each case, since the edit and the slip go by it.
    LbReceipt->setText(second ? v("x_rec_no").toString()
                              : (consolidatedView() == 1 ? receiptCode_ : v("rec_no").toString()));
    LbSerialNo->setText(v("rec_agent_serialno").toString());
    TxAgentCode->setText(v("rec_agent_code").toString());
    TxLocation->setText(v("agent_location").toString());
    TxAgentName->setText(v("agent_name").toString());
    const QString leaf = v("rec_tmp_rec_no").toString();
    if (!leaf.isEmpty()) {
      TxPromoterCode->setText(v("rec_promoter_code").toString());
      TxPromoterName->setText(v("promoter_name").toString());
      CbTmpRec->hide();
      TxTmpRec->show();
      TxTmpRec->setText(leaf);
    }
    CbChequeType->setCurrentIndex(v("rec_chq_type").toInt());
    // The pay type's rule runs for every receipt shown, its position changed or not.
    const int payType = v("rec_pay_type").toInt();
    // Has to run before the bank and cheque boxes are filled: at index 0 and 3 the rule empties
    // them, so a receipt at index 3 would lose its bank code. The agent code and serial are
    // already set for the dishonour check at index 1.
    if (CbPayType->currentIndex() == payType) payTypeRule();
    else CbPayType->setCurrentIndex(payType);
    TxChqNo->setText(v("rec_chq_no").toString());
    // QDateEdit ignores an invalid date, so a missing one is shown as today rather than as the
    // date of the receipt before.
    DtChq->setDate(v("rec_chq_date").toDate().isValid() ? v("rec_chq_date").toDate() : today());
    TxCardNumber->setText(v("rec_card_no").toString());
    TxName->setText(v("rec_name").toString());
    DtExpiry->setDate(v("rec_card_exp_date").toDate().isValid() ? v("rec_card_exp_date").toDate() : today());
    TxBankCode->setText(v("rec_bank_code").toString());
    // Bank A at North is shown as "Bank A, North". The null test keeps a receipt without a bank
    // from showing a lone comma.
    TxBankName->setText(v("bank_name").isNull() ? QString()
                                                 : v("bank_name").toString() + ", " + v("bank_location").toString());
    TxRemarks->setText(v("rec_remarks").toString());
    TxAmount->setText(Money::fromVariant(v("rec_total")).toString());
    const Money status = Money::fromVariant(v("rec_status"));
    LbTotal->setText(status.toString());
    const QString promoter = v("rec_promoter_code").toString();
    if (!promoter.trimmed().isEmpty()) CbPaidBy->setCurrentIndex(1);
    // Written after Paid By, as paidByRule empties the code whenever the index moves away from
    // Promoter.
    TxPromoterCode->setText(promoter);
    if (!leaf.isEmpty()) TxPromoterName->setText(v("promoter_name").toString());
    // The name change above may have emptied the list, so it is filled last. Without a leaf it
    // holds one empty entry, which saveEdit passes on just as it does index -1.
    CbTmpRec->clear();
    CbTmpRec->addItem(leaf);
    CbTmpRec->setCurrentIndex(0);
    LbTotal->setStyleSheet(status > Money() ? "color: rgb(128, 0, 0)" : "color: rgb(0, 64, 0)");
    // The box is bound to toggled, so ticking it here runs securityChanged as a user's tick would.
    // That reads the agent's name and code and the date, all set by now, and fills the grid with
    // security balances.
    if (v("rec_sales_security").toInt() == 1) ChSecurity->setChecked(true);
    takeShownReceipt();
  }
  CmPrint->setEnabled(true);
  ChSecurity->setEnabled(false);
  return true;
}

// ---- the slip ----

void frmCircReceipt::CmPrint_Click() {
  SlipData d = slipOfBoxes();
  d.receiptCode = receiptCode_;
  d.shown = shownReceipt_;
  ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), d, TxRecCount->text());
}

void frmCircReceipt::takeShownReceipt() {
  // Emptied first, so a blank code or a failed read leaves no image at all instead of that of an
  // earlier receipt.
  shownReceipt_ = {};
  if (receiptCode_.trimmed().isEmpty()) return;
  Db& db = Db::shared();
  shownReceipt_ = ShownRecord::read(db, ReceiptPosting(db, workingPosting()).shownParts(receiptCode_));
}

CIRC_REGISTER_WINDOW(frmCircReceipt);

}  // namespace circ

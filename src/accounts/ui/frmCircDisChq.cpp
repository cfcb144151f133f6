/*
 * Shows an agent's receipt found by cheque, with its product lines and the effect of a bank
 * charge. The path runs from the agent to the cheque lookup, which fills the receipt number, bank
 * and amount; Enter in the cheque box then loads that receipt's lines into the grid. Much of the
 * work hangs on textChanged signals: a new agent empties what depended on the old one, and a new
 * charge recomputes the first line and the on-account total. Code that writes several boxes
 * therefore has to write them in a fixed order.
 */
#include "accounts/ui/frmCircDisChq.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/ReceiptList.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/AgentPaymentParts.h"
#include "common/ui/WorkingSeries.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
// Grid positions of the columns in use. Column 2 is a nameless column of width 0, and the product
// code in column 4 also has width 0, so it is kept in the row without being displayed.
enum Col { ColJournal = 0, ColName = 1, ColAmount = 3, ColProductCode = 4 };
}  // namespace

frmCircDisChq::frmCircDisChq() {
  setObjectName("frmCircDisChq");
  setCaption("Dishonour Cheques", "Dishonour Cheques");

  DtJournal = dayBox("DtJournal", this);
  addRow("Date", {DtJournal});
  LbJournalNo = named(new QLabel(this), "LbJournalNo");
  addRow("Journal Code", {LbJournalNo});
  TxAgentCode = addBox("TxAgentCode", "Agent");
  TxAgentName = addBox("TxAgentName", QString(), TxAgentCode);
  TxLocation = addBox("TxLocation", "Location");
  TxChqNo = addBox("TxChqNo", "Chq No");
  LbRecNo = named(new QLabel(this), "LbRecNo");
  addRow("Rec No", {LbRecNo});
  TxBankCode = addBox("TxBankCode", "Bank");
  TxBankName = addBox("TxBankName", QString(), TxBankCode);
  TxAmount = named(new AmountEdit(this), "TxAmount");
  addRow("Amount", {TxAmount});
  TxBankCharge = named(new AmountEdit(this), "TxBankCharge");
  addRow("Bank Charge", {TxBankCharge});
  TxRemarks = addBox("TxRemarks", "Remarks");
  // The window has no entry mode: its boxes serve the look-up until Cancel.
  for (QWidget* w : std::initializer_list<QWidget*>{DtJournal, TxAgentCode, TxAgentName, TxLocation, TxChqNo,
                                                    TxBankCode, TxBankName, TxAmount, TxBankCharge, TxRemarks})
    alwaysEnabled(w);

  // Read-only: the window stores nothing, and an editor would write over the product code.
  GrCal = named(new CellEditorGrid("GrCal", "TxAdj",
                                   {{"Journal No", 1800}, {"Product", 5150}, {QString(), 0}, {"Amount", 1350},
                                    {"Product code", 0}, {QString(), 0}, {QString(), 0}},
                                   7, this),
                "GrCalFrame");
  bodyLayout()->addWidget(GrCal);
  auto* foot = new QHBoxLayout;
  TxOnAccount = named(new QLineEdit("0.00", this), "TxOnAccount");
  TxOnAccount->setReadOnly(true);
  TxOnAccount->setAlignment(Qt::AlignRight);
  TxRecCount = named(new QLineEdit(Registry::get("Receipt", "RecCount"), this), "TxRecCount");
  CmPrint = named(new QPushButton("Print- F7", this), "CmPrint");
  foot->addWidget(new QLabel("On Account", this));
  foot->addWidget(TxOnAccount);
  foot->addWidget(new QLabel("Nos", this));
  foot->addWidget(TxRecCount);
  foot->addWidget(CmPrint);
  bodyLayout()->addLayout(foot);

  setCancelClears(false);
  selectOnFocus({TxAgentCode, TxAgentName, TxLocation, TxChqNo, TxBankCode, TxBankName, TxAmount, TxBankCharge,
                 TxRemarks});
  // Both guards answer false without testing anything, so New and Edit each end in their message
  // whatever the boxes hold.
  addGuard(
      [] {
        critical(kClosed);
        return false;
      },
      OnNew);
  addGuard(
      [] {
        critical("Editing Receipts is not Allowed.   ");
        return false;
      },
      OnEdit);

  connect(TxAgentCode, &QLineEdit::textChanged, this, &frmCircDisChq::agentChanged);
  // A changed bank code empties the bank name, so code that fills both must write the code first.
  connect(TxBankCode, &QLineEdit::textChanged, TxBankName, &QLineEdit::clear);
  // The on-account figure is the amount plus the charge: 1000.00 and 50.00 show 1050.00. This
  // handler follows the amount box, while chargeChanged does the same sum for the charge box.
  const auto onAccount = [this] {
    TxOnAccount->setText((TxAmount->value() + TxBankCharge->value()).toString());
  };
  connect(TxAmount, &QLineEdit::textChanged, this, onAccount);
  connect(TxBankCharge, &QLineEdit::textChanged, this, &frmCircDisChq::chargeChanged);
  onF1(TxAgentCode, [this] {
    frmListView::ShowForm(agentLookupRequest(WorkingYear::current(), TxAgentCode->text(), QString()));
    // The code must be written first: a changed code runs agentChanged, which clears the name and
    // location boxes. Filled in the other order, both would end up empty.
    TxAgentCode->setText(ctx().lookupResult(1));
    TxAgentName->setText(ctx().lookupResult(2));
    TxLocation->setText(ctx().lookupResult(4));
    ctx().clearLookupResults();
  });
  onF1(TxBankCode, [this] { lookupBank(*this, chequeBankLookupRequest(WorkingYear::current(), TxBankCode->text())); });
  onF1(TxChqNo, [this] { chequeLookup(); });

  ctx().SelectedCode.clear();
  openWindow();
  TxAmount->setText("0.00");
  TxBankCharge->setText("0.00");
}

void frmCircDisChq::SetForm(const QDate& date) {
  DtJournal->setDate(date);
  CmNew_Click();
}

void frmCircDisChq::afterCancel() {
  for (QWidget* w : std::initializer_list<QWidget*>{TxAgentCode, TxAgentName, TxLocation, TxBankCode, TxBankName,
                                                    TxChqNo, TxRemarks, TxAmount})
    w->setEnabled(false);
  CmPrint->setEnabled(true);
}

// The bank name is not in the list because emptying the bank code clears it through its signal.
// firstLine_ is emptied before the charge is set, since a changed charge runs chargeChanged, which
// rebuilds row 0 from firstLine_. The grid is reset last so that it comes after that write.
void frmCircDisChq::agentChanged() {
  for (QLineEdit* b : {TxAgentName, TxLocation, TxChqNo, TxBankCode, TxRemarks}) b->clear();
  LbRecNo->clear();
  firstLine_.clear();
  TxAmount->setText("0.00");
  TxBankCharge->setText("0.00");
  GrCal->reset(7);
}

// Searches by the typed cheque number within the chosen agent. The receipt number put into LbRecNo
// is what loadReceipt later reads its lines by, so this has to run first.
void frmCircDisChq::chequeLookup() {
  frmListView::ShowForm(
      dishonourChequeLookupRequest(WorkingYear::current(), TxChqNo->text().trimmed(), TxAgentCode->text()));
  LbRecNo->setText(ctx().lookupResult(1));
  TxBankCode->setText(ctx().lookupResult(4));
  TxBankName->setText(ctx().lookupResult(5));
  // An empty result is passed on as empty text instead of being turned into a zero amount.
  const QString amount = ctx().lookupResult(6);
  TxAmount->setText(amount.isEmpty() ? QString() : leadingMoney(amount).toString());
  ctx().clearLookupResults();
}

void frmCircDisChq::loadReceipt() {
  int row = 0;
  for (const QSqlRecord& q : receiptLines(Db::shared(), WorkingYear::current(), LbRecNo->text(), TxAgentCode->text())) {
    if (row >= GrCal->rowCount()) GrCal->reset(GrCal->rowCount() + 5);
    const QString product = q.value(0).toString();
    const QString amount = Money::fromVariant(q.value(2)).toString();
    // The series is named by product and unit: product P1 in unit U1 looks up P1_JOUR_U1. The
    // value is only displayed here.
    GrCal->setText(row, ColJournal, workingSeriesValue(product + "_JOUR_" + ctx().UnitCode));
    GrCal->setText(row, ColName, q.value(1).toString());
    GrCal->setText(row, ColAmount, amount);
    GrCal->setText(row, ColProductCode, product);
    // The first line's amount is kept apart from the grid because chargeChanged overwrites that
    // cell.
    if (row == 0) firstLine_ = amount;
    ++row;
  }
  // A charge typed before the lines were loaded is applied to the new first line here, as no
  // change of the charge box would trigger it.
  chargeChanged();
}

void frmCircDisChq::chargeChanged() {
  // The charge lies on the first product's line, over its own amount, never twice.
  if (GrCal->text(0, ColName).isEmpty()) return;
  // Starting from firstLine_ and not from the cell keeps repeated changes from piling up: with a
  // line of 400.00, a charge of 50.00 gives 450.00, and changing it to 60.00 gives 460.00, not
  // 510.00.
  GrCal->setText(0, ColAmount, (leadingMoney(firstLine_) + TxBankCharge->value()).toString());
  TxOnAccount->setText((TxAmount->value() + TxBankCharge->value()).toString());
}

// Moves the focus on Enter from box to box, holding it where something is still needed. The result
// is true for the boxes named here even when the focus stays, and false for other keys and
// widgets.
bool frmCircDisChq::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == TxAgentCode) {
    if (TxAgentName->text().isEmpty()) critical("Please Press F1");
    else TxChqNo->setFocus();
  } else if (receiver == TxChqNo) {
    // A bank code stands as the sign that a cheque has been looked up, since chequeLookup fills it
    // along with the receipt number.
    if (TxBankCode->text().isEmpty()) critical("Please Enter the Details Properly.  ");
    else {
      trap([this] { loadReceipt(); });
      TxBankCharge->setFocus();
    }
  } else if (receiver == TxAmount) {
    // A zero amount keeps the focus here without a message.
    if (!TxAmount->value().isZero()) TxBankCharge->setFocus();
  } else if (receiver == TxBankCharge) {
    if (TxBankCharge->value().isZero()) info("Please Enter the Bank Charge.   ");
    else TxRemarks->setFocus();
  } else if (receiver == TxRemarks) {
    CmNew->setFocus();
  } else {
    return false;
  }
  return true;
}

CIRC_REGISTER_WINDOW(frmCircDisChq);

}  // namespace circ

#pragma once
// The entry window of an agent's payment split over the agent's products: the circulation
// receipt and the post-dated cheque. Each window builds its boxes in its own order; the boxes
// both have, the remit grid with its foot (totals, copies, Print), the checks they share and
// the rules that tie the boxes together live here.
#include <QCheckBox>
#include <optional>

#include "accounts/core/PaymentRules.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/ReceiptEntryForm.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/CellEditorGrid.h"

namespace circ {

class AgentPaymentForm : public ReceiptEntryForm {
  Q_OBJECT
 public:
  QLineEdit* TxAgentCode = nullptr;
  QLineEdit* TxAgentName = nullptr;
  QLabel* LbSerialNo = nullptr;
  QLineEdit* TxLocation = nullptr;
  AmountEdit* TxAmount = nullptr;
  QCheckBox* ChSecurity = nullptr;
  QComboBox* CbPaidBy = nullptr;
  QLineEdit* TxPromoterCode = nullptr;
  QLineEdit* TxPromoterName = nullptr;
  QComboBox* CbTmpRec = nullptr;
  QLabel* LbTotal = nullptr;
  QLineEdit* TxLedgerBal = nullptr;
  QLineEdit* TxAdjustAmt = nullptr;
  QLineEdit* TxOnAccount = nullptr;

 protected:
  AgentPaymentForm() = default;

  // A new payment: the pay type the window opened with, its boxes as its rule leaves them, the
  // promoter's boxes locked (the paid-by rule opens them again), no remit, the agent box next.
  void afterNewStarted() override;
  // The pay type the window shows when it opens, chosen now; every new payment starts from it.
  void choosePayTypeAtOpen(int position);
  // The window's pay-type click rule: the boxes of the pay type chosen opened, the others locked.
  virtual void payTypeRule() = 0;

  // The grid under the boxes, its foot, and its editor's rules; the amount box must exist.
  void addRemitGrid(CellEditorGrid* grid);
  // The payment's rules (the core's, which the store runs again inside the save): a receipt's
  // (checkReceiptPayment), or a post-dated cheque's (`cheque`: checkChequePayment).
  void requirePayment(bool cheque);
  // The whole amount spread (else the editor opens over row 1's target).
  void requireSpread();
  // A new agent code empties the agent's name, place and status and the grid (to `gridRows`);
  // a new bank code its name; a new promoter code its name and leaves.
  void followAgentBoxes(int gridRows);
  // The working product's bill cycle and the pay types, read when the window opens.
  void readPaymentSetup();
  // The pay type's key rule (the cheque window's click rule too): the first pay type (cash)
  // empties and locks the bank code and name, cheque type, number and date; any other opens them.
  void payTypeEnables();
  RemitSplit split() const;
  // The payment's boxes as its rules see them.
  AgentPaymentEntry entryOfBoxes() const;
  // The payment in the boxes, with a line per product paid.
  NewReceipt paymentInBoxes() const;
  // The slip of the payment shown.
  SlipData slipOfBoxes() const;
  // The list's row of the payment shown, from its column 1 on.
  QStringList listRowOfBoxes() const;

  // The opening of both windows' key rules: F7 and Esc are taken; in the agent box every key
  // empties the total and the ledger balance, F1 runs agentLookup() and Enter loadAgent(), then
  // moves on to the place; a key in the pay type box opens or locks the cheque's boxes; Enter in
  // the day goes to the agent. No value: the window's own rules go on.
  std::optional<bool> openingKey(QKeyEvent* e, QWidget* receiver);
  // F1 in the agent box (run inside the window's error trap).
  virtual void agentLookup() = 0;
  // Enter in the agent box: the agent's balances into the grid (run inside the error trap).
  virtual void loadAgent() = 0;
  struct AgentKeyRules {
    QString ledgerCleared = QStringLiteral("0.00");  // what a key in the agent box leaves in the ledger balance
    bool onWhenNamed = false;  // Enter moves on once the agent's name shows (off: once a code is typed)
  };
  AgentKeyRules agentKeys_;

  CellEditorGrid* remitGrid_ = nullptr;
  // On: Up or Down refusing a remit above the outstanding leave the outstanding in the editor
  // (off: the row's remit as it was).
  bool refusedRemitShowsOutstanding_ = false;
  // What the window's grid does beyond the receipt's rules (see RemitSplit::Rules).
  RemitSplit::Rules remitRules_;
  int billCycle_ = 1;

 private:
  int openingPayType_ = -1;
};

}  // namespace circ

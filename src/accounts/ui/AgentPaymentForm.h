#pragma once
// The entry window of an agent's payment split over the agent's products: the circulation
// receipt and the post-dated cheque. Each window builds its boxes in its own order; the boxes
// both have, the remit grid with its foot (totals, copies, Print), the checks they share and
// the rules that tie the boxes together live here.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/CellEditorGrid.h"
#include "common/ui/EntryForm.h"

namespace circ {

class AgentPaymentForm : public EntryForm {
  Q_OBJECT
 public:
  QDateEdit* DtReceipt = nullptr;
  QLabel* LbReceipt = nullptr;
  QLineEdit* TxAgentCode = nullptr;
  QLineEdit* TxAgentName = nullptr;
  QLabel* LbSerialNo = nullptr;
  QLineEdit* TxLocation = nullptr;
  QComboBox* CbPayType = nullptr;
  QComboBox* CbChequeType = nullptr;
  QLineEdit* TxBankCode = nullptr;
  QLineEdit* TxBankName = nullptr;
  QLineEdit* TxChqNo = nullptr;
  QDateEdit* DtChq = nullptr;
  AmountEdit* TxAmount = nullptr;
  QCheckBox* ChSecurity = nullptr;
  QComboBox* CbPaidBy = nullptr;
  QLineEdit* TxPromoterCode = nullptr;
  QLineEdit* TxPromoterName = nullptr;
  QComboBox* CbTmpRec = nullptr;
  QLineEdit* TxRemarks = nullptr;
  QLabel* LbTotal = nullptr;
  QLineEdit* TxLedgerBal = nullptr;
  QLineEdit* TxAdjustAmt = nullptr;
  QLineEdit* TxOnAccount = nullptr;
  QLineEdit* TxRecCount = nullptr;
  QPushButton* CmPrint = nullptr;

 protected:
  AgentPaymentForm() = default;

  // The grid under the boxes, its foot, and its editor's rules; the amount box must exist.
  void addRemitGrid(CellEditorGrid* grid);
  // Agent code, serial (an agent chosen in the lookup) and name, each "Please Enter Agent Code.   ".
  void requireAgent();
  // The amount, a cheque's type and number, a promoter's code and leaf.
  void requireAmount();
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
  // The payment in the boxes, with a line per product paid.
  NewReceipt paymentInBoxes() const;
  // The slip of the payment shown.
  SlipData slipOfBoxes() const;
  // The list's row of the payment shown, from its column 1 on.
  QStringList listRowOfBoxes() const;

  CellEditorGrid* remitGrid_ = nullptr;
  // On: Up or Down refusing a remit above the outstanding leave the outstanding in the editor
  // (off: the row's remit as it was).
  bool refusedRemitShowsOutstanding_ = false;
  // What the window's grid does beyond the receipt's rules (see RemitSplit::Rules).
  RemitSplit::Rules remitRules_;
  int billCycle_ = 1;
};

}  // namespace circ

#pragma once
// The circulation receipt window: an agent's payment entered, split over the agent's products
// and saved as one voucher; a stored receipt viewed, completed with its promoter, printed.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "accounts/core/RemitSplit.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/CellEditorGrid.h"
#include "common/ui/EntryForm.h"

namespace circ {

class frmCircReceipt : public EntryForm {
  Q_OBJECT
 public:
  frmCircReceipt();

  // The receipt list's New: a new receipt (its date is then proposed anew).
  void SetForm(const QDate& date);
  // How a handed-over key is read: 1 a receipt code; 0 a line's second number for second-view
  // users, else a receipt code. Kept for the next hand-over, whoever sets it.
  static void GetPdt(int consolidated);
  static int ConsolidatedView();
  void CmPrint_Click();
  QStringList listRow() const override;

  QDateEdit* DtReceipt;
  QLabel* LbReceipt;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;
  QLineEdit* TxLocation;
  QComboBox* CbPayType;
  QComboBox* CbChequeType;
  QLineEdit* TxBankCode;
  QLineEdit* TxBankName;
  QLineEdit* TxChqNo;
  QDateEdit* DtChq;
  AmountEdit* TxCardNumber;
  QLineEdit* TxName;
  QDateEdit* DtExpiry;
  AmountEdit* TxAmount;
  QCheckBox* ChSecurity;
  QComboBox* CbPaidBy;
  QLineEdit* TxPromoterCode;
  QLineEdit* TxPromoterName;
  QComboBox* CbTmpRec;
  QLineEdit* TxTmpRec;
  QLineEdit* TxRemarks;
  QLabel* LbTotal;
  CellEditorGrid* GrCal;
  QLineEdit* TxLedgerBal;
  QLineEdit* TxAdjustAmt;
  QLineEdit* TxOnAccount;
  QLineEdit* TxRecCount;
  QPushButton* CmPrint;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void modeChanged(bool entry) override;
  void afterCancel() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void agentLookup();
  void loadAgent();
  void resetGrid();
  void showBalances(const struct AgentBalances& b, bool withTarget);
  void securityChanged();
  void payTypeRule();
  void paidByRule();
  void dishonourAlert();
  void bankLookup();
  void promoterLookup();
  void loadLeaves();
  void amountChanged();
  void gridClicked(int row, int column);
  void editorKey(int row, int key, const QString& text);
  void updateTotals();
  RemitSplit split() const;
  void storeSplit(const RemitSplit& s);

  QString receiptCode_;  // the voucher shown
  int billCycle_ = 1;
  bool filling_ = false;
};

}  // namespace circ

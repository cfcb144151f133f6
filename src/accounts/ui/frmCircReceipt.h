#pragma once
// The circulation receipt window: an agent's payment entered, split over the agent's products
// and saved as one voucher; a stored receipt viewed, completed with its promoter, printed.
#include "accounts/ui/AgentPaymentForm.h"

namespace circ {

class frmCircReceipt : public AgentPaymentForm {
  Q_OBJECT
 public:
  frmCircReceipt();

  // The receipt list's New: a new receipt (its date is then proposed anew).
  void SetForm(const QDate& date);
  // How a handed-over key is read: 1 a receipt code; 0 a line's second number for second-view
  // users, else a receipt code. Kept for the next hand-over, whoever sets it.
  static void GetPdt(int consolidated);
  void CmPrint_Click() override;
  QStringList listRow() const override;

  AmountEdit* TxCardNumber;
  QLineEdit* TxName;
  QDateEdit* DtExpiry;
  QLineEdit* TxTmpRec;
  CellEditorGrid* GrCal;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  // A refused edit shows the receipt as stored, in view.
  void showAfresh() override;
  void modeChanged(bool entry) override;
  void afterCancel() override;
  void clearExtraState() override;
  void afterSaved(bool edited) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void agentLookup() override;
  void loadAgent() override;

 private:
  void resetGrid();
  void showBalances(const struct AgentBalances& b, bool withTarget);
  void securityChanged();
  void payTypeRule() override;
  void paidByRule();
  void dishonourAlert();
  void bankLookup();
  void promoterLookup();
  void loadLeaves();

  // The receipt shown (after a load or this window's own save), as an edit and the slip's mark
  // compare it; nothing shown, nothing is written.
  void takeShownReceipt();

  QString receiptCode_;  // the voucher shown
  ShownRecord shownReceipt_;
  bool filling_ = false;
};

}  // namespace circ

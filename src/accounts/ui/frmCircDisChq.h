#pragma once
// The dishonoured-cheque window: closed for entry (dishonours are journalled in the journal
// window); a look-up of an agent's receipt paid by a cheque, its split over products with the
// code each product's next journal would take, and the bank charge laid on the first line.
// It stores nothing.
#include <QDateEdit>

#include "common/ui/AmountEdit.h"
#include "common/ui/CellEditorGrid.h"
#include "common/ui/EntryForm.h"

namespace circ {

class frmCircDisChq : public EntryForm {
  Q_OBJECT
 public:
  frmCircDisChq();

  // Takes the journal date a list proposes, then New (which refuses).
  void SetForm(const QDate& date);

  inline static const QString kClosed = QStringLiteral("You Are Not Allowed to Modify the Data of this Module");

  QDateEdit* DtJournal;
  QLabel* LbJournalNo;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLineEdit* TxLocation;
  QLineEdit* TxChqNo;
  QLabel* LbRecNo;
  QLineEdit* TxBankCode;
  QLineEdit* TxBankName;
  AmountEdit* TxAmount;
  AmountEdit* TxBankCharge;
  QLineEdit* TxRemarks;
  CellEditorGrid* GrCal;
  QLineEdit* TxOnAccount;
  QLineEdit* TxRecCount;
  QPushButton* CmPrint;

 protected:
  void afterCancel() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void chequeLookup();
  void loadReceipt();
  void chargeChanged();
  void agentChanged();

  QString firstLine_;  // the first product line's own amount, under the bank charge
};

}  // namespace circ

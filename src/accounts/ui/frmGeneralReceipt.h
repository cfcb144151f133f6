#pragma once
// The accounts general receipt window: a party's money against an account head of the
// accounts company, optionally linked to a scheme subscription, with its slip. Opened by the
// general receipt list or report with a stored receipt; starts new receipts itself.
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/ui/GeneralReceiptEntryForm.h"

namespace circ {

class frmGeneralReceipt : public GeneralReceiptEntryForm {
  Q_OBJECT
 public:
  frmGeneralReceipt();

  void SetForm(const QDate& date);
  void CmPrint_Click() override;
  QStringList listRow() const override;
  // The head box's tag: the looked-up head's scheme, or the loaded receipt's head.
  QString headTag() const { return headTag_; }

  QLineEdit* TxProductCode;
  QLineEdit* TxProductName;
  QLineEdit* TxAcHead;
  QLineEdit* TxAcHeadName;
  QLabel* LbSchemeCode;
  QLineEdit* TxTransferBank;
  QLineEdit* TxTransferBankName;
  QComboBox* CbPaidBy;
  QLineEdit* TxPromoterCode;
  QLineEdit* TxPromoterName;
  QComboBox* CbTmpRec;
  QLabel* LbTotal;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void afterSaved(bool edited) override;
  // Shown as stored again after a refused edit, in view.
  void showAfresh() override;
  void modeChanged(bool entry) override;
  void shownRecordChanged() override { offerEditAndPrint(); }
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // Edit and Print are offered in view mode for a receipt shown from storage only (loaded, or
  // saved here): a number previewed and never stored may be another workstation's receipt.
  void offerEditAndPrint();
  // The controls an entry switches on and off.
  QList<QWidget*> entryControls() const;
  // What a full edit does not store: shown as stored, locked.
  QList<QWidget*> lockedInFullEdit() const;
  // Where Enter goes from the control `w`; enabledFrom passes over the locked ones from `next` on.
  QWidget* following(QWidget* w) const;
  QWidget* enabledFrom(QWidget* next) const;
  AccReceipt entry() const;
  // Fills the window with the stored receipt of that number and day; false (nothing changed)
  // when there is none.
  bool showStored(const QString& no, const QDate& date);
  void payTypeRule();
  void paidByRule();
  void productLookup();
  void headLookup();
  void subscriberLookup();
  void promoterLookup();
  void fillLeaves();

  QString headTag_;
  QString storedNo_;
  QDate storedDate_;
  // The receipt as shown from storage: an edit is saved only over that.
  ShownRecord shownRow_;
};

}  // namespace circ

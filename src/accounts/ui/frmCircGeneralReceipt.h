#pragma once
// The general receipt window: money from a scheme subscriber (or any party) under a scheme
// head, with its slip; an edit changes only the scheme link and the subscriber.
#include <QComboBox>
#include <QDateEdit>

#include "accounts/core/GeneralReceiptStore.h"
#include "common/ui/EntryForm.h"

namespace circ {

class frmCircGeneralReceipt : public EntryForm {
  Q_OBJECT
 public:
  frmCircGeneralReceipt();

  // The list's New: a new receipt (its date is then proposed anew).
  void SetForm(const QDate& date);
  void CmPrint_Click();
  QStringList listRow() const override;
  // The scheme link of the scheme head last looked up (the scheme head box's tag).
  QString schemeLink() const { return schemeLink_; }

  QDateEdit* DtReceipt;
  QLabel* LbReceipt;
  QLineEdit* TxSchemeCode;
  QLineEdit* TxSchemeName;
  QLineEdit* TxSubCode;
  QLineEdit* TxAgentName;
  QLabel* LbSchemeSlno;
  QLineEdit* TxAddress1;
  QLineEdit* TxAddress2;
  QLineEdit* TxAddress3;
  QComboBox* CbPayType;
  QLineEdit* TxBankCode;
  QLineEdit* TxBankName;
  QComboBox* CbChequeType;
  QLineEdit* TxChqNo;
  QDateEdit* DtChq;
  QLineEdit* TxRemarks;
  QLineEdit* TxAmount;
  QLineEdit* TxRecCount;
  QPushButton* CmPrint;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  DuplicateTest insertDuplicate() const override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void modeChanged(bool entry) override;
  void afterSaved(bool edited) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  GeneralReceipt entry() const;
  void payTypeRule();
  void schemeLookup();
  void subscriberLookup();
  void bankLookup();
  bool mayChangeHead() const;

  QString schemeLink_;
};

}  // namespace circ

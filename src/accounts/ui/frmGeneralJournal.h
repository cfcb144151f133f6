#pragma once
// The journal window: one agent's account debited or credited under a journal head; the
// dishonoured-cheque head names the receipt whose cheque bounced and marks it.
#include <QDateEdit>

#include "accounts/core/JournalStore.h"
#include "common/ui/EntryForm.h"

namespace circ {

class frmGeneralJournal : public EntryForm {
  Q_OBJECT
 public:
  frmGeneralJournal();

  // The journal list's New: a new journal dated `date`.
  void SetForm(const QDate& date);
  void CmDelete_Click();
  QStringList listRow() const override;

  QLabel* LbJournal;
  QDateEdit* DtJournal;
  QLineEdit* TxAgentCode;
  QLabel* LbSerialNo;
  QLineEdit* TxAgentName;
  QLineEdit* TxJournalCode;
  QLineEdit* TxJournalName;
  QLineEdit* TxChqNo;
  QLabel* LbReceipt;
  QLineEdit* TxBank;
  QLineEdit* TxAmount;
  QLineEdit* TxVoucherNo;
  QLineEdit* TxNarration;
  QPushButton* CmDelete;

  // The head's side (0 debit, 1 credit) and its security flag, as the head box last found them.
  int drCr() const { return drCr_; }
  int affSec() const { return affSec_; }
  QString bankCode() const { return bankCode_; }

 protected:
  // The journal's row as shown is taken (by its code and the day it was shown on): an edit's
  // save compares it with the row under its lock.
  void shownRecordChanged() override;
  DuplicateTest insertDuplicate() const override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void rememberLoaded() override;
  void afterSaved(bool edited) override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  Journal entry() const;
  void showJournal(const Journal& j);
  void headRule(bool moveFocus);
  void readHeadFlags();
  void agentLookup();
  void headLookup();
  void chequeLookup();
  bool refuseBilled();

  int drCr_ = 0;
  int affSec_ = 0;
  QString bankCode_;
  QString oldCode_;
  QDate loadedDate_;
  // The journal's row as it was shown (empty: none shown from storage).
  ShownRecord shownJournal_;
  Query journalRow() const;
};

}  // namespace circ

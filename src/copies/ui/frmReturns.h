#pragma once
// Return entry: the copies of the working product that one agent sends back unsold for one
// issue date, kept within the copies the agent took that day less what came back already.
#include <QDateEdit>

#include "common/ui/EntryForm.h"
#include "copies/core/ReturnStore.h"

namespace circ {

class frmReturns : public EntryForm {
  Q_OBJECT
 public:
  frmReturns();

  QLabel* LbReturn;
  QDateEdit* DtReturn;
  QLineEdit* TxAgentCode;
  QLabel* LbSerialNo;
  QLineEdit* TxMargin;
  QLineEdit* TxAgentName;
  QLineEdit* TxLocation;
  QLineEdit* TxRemarks;
  QDateEdit* DTEntry;
  QLabel* LbCurrentCopy;
  QLineEdit* TxCopies;

  // The latest closed amendment date when the window opened; invalid when none is closed.
  QDate LastAmendDate() const { return lastAmend_; }

 protected:
  void ClearFields() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  Query shownImage() const override;
  bool loadRecord(const QString& key) override;
  void afterSaved(bool edited) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // What the rules read as the window holds it.
  ReturnFacts typedFacts() const;
  bool editAllowed();
  void agentLookup();
  void issueDateChanged();
  void showAvailable();
  void copiesTyped();
  int available() const;
  ReturnDoc shownReturn() const;

  ReturnStore store_{WorkingYear::current(), WorkSession::current()};  // the year the window opens in
  QDate lastAmend_;
  // The document date of the return as stored when it was shown: the Date picker stays open in
  // view, so an edit is judged by both this and the picker's date.
  QDate storedDate_;
  bool filling_ = false;
};

}  // namespace circ

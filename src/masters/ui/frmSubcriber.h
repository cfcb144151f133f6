#pragma once
// The subscriber window: a new subscriber with its delivering agent under the unit's series,
// one subscriber shown, and its edit while the working product is the evening paper. Only F1
// in the agent code (the agent lookup), Ctrl+F1 (created details) and Enter are bound.
#include <QLabel>
#include <QLineEdit>

#include "common/ui/EntryForm.h"
#include "masters/core/Subscribers.h"

namespace circ {

class frmSubcriber : public EntryForm {
  Q_OBJECT
 public:
  frmSubcriber();

  QLineEdit* TxSubscriberCode;
  QLineEdit* TxName;
  QLineEdit* TxAddress1;
  QLineEdit* TxAddress2;
  QLineEdit* TxAddress3;
  QLineEdit* TxPhone;
  QLineEdit* TxEMail;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;

  // Ctrl+F1: who created and last changed the subscriber shown.
  void showCreatedDetails();

 protected:
  // The subscriber's row as shown, which an edit's save compares with under its lock.
  Query shownImage() const override;
  bool loadRecord(const QString& key) override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void pickAgent();
  SubscriberEntry entry() const;
};

}  // namespace circ

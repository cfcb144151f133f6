#pragma once
// The day list of the journals of the working unit and product, with the day's debit and
// credit totals; New starts a journal on the proposed day, View opens a listed one.
#include "common/ui/ListForm.h"

namespace circ {

class frmJournalEntryList : public ListForm {
  Q_OBJECT
 public:
  frmJournalEntryList();

  // The day the list opens on, and the day New proposes.
  static QDate listDay();
  static QDate newJournalDay();

  QDateEdit* TxDate;
  QLineEdit* TxDebit;
  QLineEdit* TxCredit;

 protected:
  Query listQuery() const override;
  void afterFill() override;
  void beforeView(int row) override;
  void newEntry() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void afterWriteBack(int row, const QStringList& values, bool edited) override;
};

}  // namespace circ

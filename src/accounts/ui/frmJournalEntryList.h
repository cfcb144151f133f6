#pragma once
// The day list of the journals of the working unit and product, with the day's debit and
// credit totals; New starts a journal on the proposed day, View opens a listed one.
#include "common/ui/ListForm.h"

namespace circ {

class frmJournalEntryList : public ListForm {
  Q_OBJECT
 public:
  frmJournalEntryList();

  // The day the list opens on, and the day New proposes (past the days `holiday` names).
  static QDate listDay(bool dishonours = false);
  static QDate newJournalDay();

  QDateEdit* TxDate;
  QLineEdit* TxDebit;
  QLineEdit* TxCredit;

 protected:
  // The dishonoured-cheque journals of the day instead: head "JE00011" only, every product of
  // the unit for ordinary users, list days past the days without paper.
  explicit frmJournalEntryList(bool dishonours);
  Query listQuery() const override;
  void afterFill() override;
  void beforeView(int row) override;
  void newEntry() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void afterWriteBack(int row, const QStringList& values, bool edited) override;

 private:
  bool dishonours_ = false;
};

// The day list of the dishonoured-cheque journals; New opens the dishonoured-cheque window.
class frmDishonourEntryList : public frmJournalEntryList {
  Q_OBJECT
 public:
  frmDishonourEntryList();
};

}  // namespace circ

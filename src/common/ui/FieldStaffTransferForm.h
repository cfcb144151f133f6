#pragma once
// The transfer window over the field-staff application's rows: From and To entry dates, the
// field user (F1 chooses one, Delete empties the box but keeps the user chosen), the list
// emptied whenever the box changes, and the two questions before a transfer.
#include <QDateEdit>
#include <QLineEdit>
#include <functional>

#include "common/core/Lookup.h"
#include "common/ui/TransferForm.h"

namespace circ {

class FieldStaffTransferForm : public TransferForm {
  Q_OBJECT
 public:
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPromoterCode;  // the user's name; property "userId" holds the chosen user

 protected:
  // `users` gives the lookup of the field users with waiting rows in a range; `noun` names
  // the rows in the questions ("Receipt", "Return").
  FieldStaffTransferForm(const QString& caption, const QString& heading, const QList<GridColumn>& columns,
                         int flagColumn, int pictureColumn,
                         std::function<LookupRequest(const QDate&, const QDate&)> users, const QString& noun);

  QString userId() const { return TxPromoterCode->property("userId").toString(); }
  // The box changed: the window's own rows are dropped (the grid is emptied by the base).
  virtual void listCleared() {}
  Confirm confirm(const QVector<int>& chosen) override;
  // After a run: the window's own "<noun> Transferred" when every chosen row was, else how
  // many were and how many were refused or taken at another workstation.
  void sayTransferred(int transferred, int notTransferred) const;

 private:
  void userLookup();
  std::function<LookupRequest(const QDate&, const QDate&)> users_;
  QString noun_;
};

}  // namespace circ

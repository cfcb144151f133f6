#pragma once
// The returns of one document date for the working unit and product, each valued at the
// product's return rates, with the day's totals; New and View open the return entry.
#include <QLineEdit>

#include "common/ui/ListForm.h"
#include "copies/core/ReturnValuation.h"

namespace circ {

class frmReturnList : public ListForm {
  Q_OBJECT
 public:
  frmReturnList();

  QDateEdit* DtReturn;
  QLineEdit* TxCopies;
  QLineEdit* TxAmount;

  // The value as the list shows it: a plain number without trailing zeros (13.25, 29).
  static QString plainAmount(const Money& m);

 protected:
  Query listQuery() const override;
  void afterFill() override;
};

}  // namespace circ

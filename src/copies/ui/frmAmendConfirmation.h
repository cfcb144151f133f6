#pragma once
// Transfers the pending scheduled starts and stops (temp_amendment) up to a date: each chosen
// row becomes an amendment of the transfer date with its staged figures.
#include "copies/ui/AmendTransferForm.h"

namespace circ {

class frmAmendConfirmation : public AmendTransferForm {
  Q_OBJECT
 public:
  frmAmendConfirmation();

  // Opens the window (or brings the open one forward) on the pending rows of `unit` and
  // `product` up to `date`: the step other windows take when staged rows wait.
  static frmAmendConfirmation* openFor(const QString& unit, const QString& product, const QDate& date);
  // Lists the rows of `unit` and `product` up to `date`.
  void showFor(const QString& unit, const QString& product, const QDate& date);

 protected:
  PendingReader pendingRows() override;
  QStringList gridRow(const ListedStagedRow& r) const override;
  bool mayTransfer() override;
};

}  // namespace circ

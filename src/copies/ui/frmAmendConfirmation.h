#pragma once
// Transfers the pending scheduled starts and stops (temp_amendment) up to a date: each chosen
// row becomes an amendment of the transfer date with its staged figures.
#include "common/ui/TransferForm.h"
#include "copies/core/StagedTransfer.h"

namespace circ {

class frmAmendConfirmation : public TransferForm {
  Q_OBJECT
 public:
  frmAmendConfirmation();

  // Opens the window (or brings the open one forward) on the pending rows of `unit` and
  // `product` up to `date`: the step other windows take when staged rows wait.
  static frmAmendConfirmation* openFor(const QString& unit, const QString& product, const QDate& date);
  // Lists the rows of `unit` and `product` up to `date`.
  void showFor(const QString& unit, const QString& product, const QDate& date);

  FlagGrid* GrAmend;
  QPushButton* CmUpdate;
  QProgressBar* Pbar;

 protected:
  QVector<QStringList> listRows() override;
  Confirm confirm(const QVector<int>& chosen) override;
  void transferRows(const QVector<int>& chosen, const std::function<void(int)>& progress) override;
  bool showAfterTransfer() const override { return false; }

 private:
  CopiesScope scope_;
  QVector<ListedStagedRow> listed_;
};

}  // namespace circ

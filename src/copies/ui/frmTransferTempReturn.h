#pragma once
// Takes the field staff's returns over: one field user's waiting evening-paper returns of a
// range of entry days, each chosen one a return of its own; a consolidated view sums them per
// agent, shows no ticks and cannot transfer.
#include "common/ui/FieldStaffTransferForm.h"
#include "common/core/NumberSeries.h"
#include "copies/core/ReturnStore.h"

namespace circ {

class frmTransferTempReturn : public FieldStaffTransferForm {
  Q_OBJECT
 public:
  frmTransferTempReturn();

  QPushButton* CmCons;

  void Consolidated();

 protected:
  QVector<QStringList> listRows() override;
  void afterShow() override;
  void listCleared() override { waiting_.clear(); }
  TransferJob transferJob(const QVector<int>& chosen) override;

 private:
  QStringList gridRow(const FieldReturn& r, bool perAgent) const;
  void setDetailView(bool on);
  QList<FieldReturn> waiting_;
};

}  // namespace circ

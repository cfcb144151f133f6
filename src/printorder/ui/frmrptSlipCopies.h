#pragma once
// Slip copies: the working unit's agents whose slips do not tally with their amendments.
#include <QDate>

#include "common/ui/ReportForm.h"

namespace circ {

class ReportSheetView;

class frmrptSlipCopies : public ReportForm {
  Q_OBJECT
 public:
  frmrptSlipCopies();
  ReportSheetView* FBookPO;

  // Fixed when the window opens.
  QDate SlipDate() const { return slipDate_; }
  int rowCounter() const { return rowCounter_; }

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  QDate slipDate_;
  int rowCounter_ = 4;
};

}  // namespace circ

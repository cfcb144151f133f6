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
  // The report's last row: the total's after a Show, else the header's.
  int rowCounter() const;

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  QDate slipDate_;
};

}  // namespace circ

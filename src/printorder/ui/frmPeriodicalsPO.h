#pragma once
// The periodicals print order ("Periodicals PO"): per report date of the working product and
// per unit of the user (or the one in the unit box), the copies by agency sale, stall sale,
// scheme and free, with the returned shares; exported, and printed as "rpt".
#include "printorder/ui/PeriodicalsForm.h"

namespace circ {

class frmPeriodicalsPO : public PeriodicalsForm {
  Q_OBJECT
 public:
  frmPeriodicalsPO();

  ReportSheetView* FBookPO;

  // The last sheet row the last Show wrote; 4 when it wrote none.
  int sheetRow() const { return sheetRow_; }

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void openReceipt(int row);

  int sheetRow_ = 4;
};

}  // namespace circ

#pragma once
// The dishonoured cheque chart window: the month range, Show (the chart of the user's units,
// built on a worker), Print ("rps.prn"), Export and Close, each on its function key.
#include "common/ui/ReportForm.h"

class QDateEdit;
class QLabel;

namespace circ {

class ReportSheetView;

class frmrptMISChqBounceSummary : public ReportForm {
  Q_OBJECT
 public:
  frmrptMISChqBounceSummary();

  QLabel *Label1, *Label2;
  QDateEdit *DtFrom, *DtTo;
  ReportSheetView* FBook;

  // The last row written: 4 until a chart is shown, then its total row.
  int currentRow() const { return currentRow_; }
  void SetSheet();

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  int currentRow_ = 4;
};

}  // namespace circ

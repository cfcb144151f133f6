#pragma once
// The cheque bounce monitor window: the unit (one of the user's), the grouping by promoter or
// inspector, a name of that kind and the end date; Display builds the monitor on a worker, Excel
// writes the sheet as it stands, Exit closes. Every change of a choice clears the body (and
// stops a build in progress), so a filled sheet always belongs to the choices on the screen.
#include "common/ui/ReportForm.h"
#include "reports/core/ChequeBounceMonitor.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

namespace circ {

class ReportSheetView;

class frmDCmonitor : public ReportForm {
  Q_OBJECT
 public:
  frmDCmonitor();

  ReportSheetView* FBook;
  QLabel* Label1;
  QDateEdit *dtpEnd, *dtpStart;
  QComboBox *cmbUnit, *cmbType, *cmbSubType, *cmbProduct;
  QFrame* hiddenFrame;
  QPushButton *cmdDisplay, *cmdExcel, *cmdExit;

  // The last day of the month before the end date's month, as "yyyy-MM-dd".
  const QString& prevMonthEnd() const { return prevMonthEnd_; }
  MonitorGrouping grouping() const;

  void ClearSheetBody();
  void SetMonthColumns();
  void LoadUnits();

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;

 private:
  void fillSubTypes();
  QString prevMonthEnd_;
};

}  // namespace circ

#pragma once
// The agent surveys of a unit and a period for the working product; opens a listed survey or a
// new one in the survey window and exports the list.
#include "common/ui/ReportForm.h"

class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;

class frmSurveytList : public ReportForm {
  Q_OBJECT
 public:
  frmSurveytList();
  QLineEdit *TxUnitCode, *TxUnitName;
  QDateEdit *DtDateFrom, *DtDateTo;
  ReportSheetView* FBookAgent;
  QPushButton *CmExcel, *Command2, *CmNew, *CmView;
  // The list's last row: the last survey's, or the header's when none is listed.
  int rowCounter() const;
  void CmNew_Click();
  void CmView_Click();

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QStringList units_;  // the unit of each listed survey, from sheet row 5 on
};

}  // namespace circ

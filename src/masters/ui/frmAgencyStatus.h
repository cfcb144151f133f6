#pragma once
// The agents of a unit whose agency started or was dropped within a range of days; printed
// and exported from the sheet as shown.
#include "common/ui/ReportForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;

class frmAgencyStatus : public ReportForm {
  Q_OBJECT
 public:
  frmAgencyStatus();
  QLineEdit *TxUnitCode, *TxUnitName;
  QComboBox* CbStatus;
  QDateEdit *DtFrom, *DtTo;
  ReportSheetView* FBook;
  int lastRow() const { return lastRow_; }

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void SetSheet();
  int lastRow_ = 4;
};

}  // namespace circ

#pragma once
// The dishonoured general-receipt cheques window: the unit (one of the user's) and the entry
// dates; no printout and no drill-down.
#include "reports/ui/ReceiptReportForms.h"

class QLineEdit;

namespace circ {

class UnitPicker;

class frmrptDisCheques : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptDisCheques();
  QLineEdit *TxUnitCode, *TxUnitName;
  UnitPicker* Unit;

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void setSheet();
};

}  // namespace circ

#pragma once
// The daily agents' opening balances over a date range and the ticked products, listed on a
// plain sheet and exported; no printout.
#include "common/ui/ReportForm.h"

class QDateEdit;
class QLineEdit;

namespace circ {

class ProductTickGrid;
class ReportSheetView;

class frmOPBal : public ReportForm {
  Q_OBJECT
 public:
  frmOPBal();
  QDateEdit *DtFrom, *DtTo;
  QLineEdit* TxAgentCode;
  ProductTickGrid* Products;
  ReportSheetView* FBook;

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

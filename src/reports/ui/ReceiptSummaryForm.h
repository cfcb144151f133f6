#pragma once
// "MIS - Collection Analysis Summary Report": the months of a range, a stretch of days of every
// month and the products whose receipts count, shown as the cash, cheque and summary pages.
#include "common/ui/ReportForm.h"
#include "reports/core/ReceiptSummary.h"

class QFrame;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace circ {

class DateBox;
class ProductTickGrid;
class ReportSheetView;

class frmrptMISReceiptSummary : public ReportForm {
  Q_OBJECT
 public:
  frmrptMISReceiptSummary();

  ReportSheetView* FBook;
  QFrame* FrProducts;
  ProductTickGrid* Products;
  QTableWidget* GrProduct;
  QRadioButton* OpSwitch;
  DateBox *DtFrom, *DtTo;
  QLineEdit *TxFrom, *TxTo;

  // The last sheet row written (4: nothing filled).
  int CurrentRow() const { return currentRow_; }

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  void SetSheet();
  // The outcome of a build that has ended: the counter, the printed rows and what it refused.
  void summaryBuilt(const ReceiptSummaryOutcome& out, const MisPrintRows& printRows);
  int currentRow_ = 0;
  MisPrintRows printRows_;
};

}  // namespace circ

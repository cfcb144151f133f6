#pragma once
// The unit-wise print order of the periodicals ("Unitwise Print Order"): for a unit and a
// proforma product, per bill date the copies of the daily's and the evening paper's promoters,
// direct, scheme and free copies, the print order, the returns and the net sale, and a Total
// row per month. Its workbook has two sheets; Print does nothing.
#include "printorder/ui/PeriodicalsForm.h"

namespace circ {

class frmRptUnitWisePO : public PeriodicalsForm {
  Q_OBJECT
 public:
  frmRptUnitWisePO();

  QLineEdit* TxProductCode;
  QLineEdit* TxProductName;
  ReportSheetView* FBOutstanding;

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void productLookup();
};

inline const QString kSelectProductText = QStringLiteral("Please Select a Product");
inline const QString kSelectAUnitText = QStringLiteral("Please Select a Unit");

}  // namespace circ

#pragma once
// The income split windows: "Income Split" (the daily products) and "Income Split -
// Periodicals" (the older year read beside, one line per other product). Both lay out one
// month column per month of the range at every date change and build the split at Show for the
// unit in the unit box, or for all units when it is empty. The function keys named on the
// buttons do nothing, as in the windows these replace.
#include "common/ui/ReportForm.h"
#include "reports/core/IncomeSplit.h"

class QLineEdit;

namespace circ {

class DateBox;
class ReportSheetView;
class UnitPicker;

class IncomeSplitForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxUnitCode, *TxUnitName;
  ReportSheetView* FBook;
  UnitPicker* Unit;

  // Fills the window from elsewhere and shows the split: the From date (the To date stays), the
  // unit and its name ("CONSOLIDATED" for all units); `xModule` is kept.
  void SetForm(const QDate& xFromDate, const QString& xTxUnitCode, const QString& xModule);

  // The last sheet row the build wrote (4 while the sheet is only laid out).
  int sheetRow() const { return sheetRow_; }
  const QString& reportModule() const { return reportModule_; }

 protected:
  IncomeSplitForm(IncomeSplitVariant v, const QString& caption, const QString& fromName, const QString& toName);
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

  // Lays the sheet out for the dates on screen; the figures go.
  void SetSheet();

  DateBox *from_, *to_;

 private:
  IncomeSplitVariant variant_;
  int sheetRow_ = 0;
  MisPrintRows printRows_;
  QString reportModule_;
};

class frmIncomeSplit : public IncomeSplitForm {
  Q_OBJECT
 public:
  frmIncomeSplit();
  DateBox *DtFrom, *DtTo;
};

class frmIncomeSplitPeriodicals : public IncomeSplitForm {
  Q_OBJECT
 public:
  frmIncomeSplitPeriodicals();
  DateBox *DTFrom, *DTTo;
};

}  // namespace circ

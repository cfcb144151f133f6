#pragma once
// Base of the periodicals' print order windows: the unit box with its lookup, the From and To
// pickers (today at opening), the report sheet below and the print order windows' buttons.
// A window adds its own boxes in the rows after `firstFreeRow()`.
#include "common/ui/ReportForm.h"

class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;
class UnitPicker;

class PeriodicalsForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  QDateEdit* DTFrom;
  QDateEdit* DTTo;

 protected:
  PeriodicalsForm(const QString& caption, const char* sheetName, const QString& extraLabel = {},
                  QWidget* extraCode = nullptr, QWidget* extraName = nullptr);
  void FormLoad() override;

  ReportSheetView* sheetView_;
  UnitPicker* unitPicker_;
};

}  // namespace circ

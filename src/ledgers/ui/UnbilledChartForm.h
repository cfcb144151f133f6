#pragma once
// The unbilled chart window: a period (from the day after the last closed bill to today), the
// active and inactive agent ticks, Show and Export of the chart sheet. It writes nothing.
#include <QDate>

#include "common/ui/ReportForm.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;

class frmrptUnbilledChart : public ReportForm {
  Q_OBJECT
 public:
  frmrptUnbilledChart();

  QDateEdit *DTFrom, *DTTo;
  QLineEdit* TxPeriod;
  QCheckBox *ChActive, *ChInactive;
  ReportSheetView* FBook;

  // The last chart row written (0 before any Show, 5 when no agent was found).
  int rowCounter() const { return rowCounter_; }

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;

 private:
  void LayoutUnbilledSheet();
  void periodChanged();
  int rowCounter_ = 0;
};

}  // namespace circ

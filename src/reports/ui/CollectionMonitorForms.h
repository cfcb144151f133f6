#pragma once
// The collection monitor windows: "Collection Monitor" (a new window at every menu choice) and
// "Collection Monitor II" (one window). The user's units in a tick grid (a click toggles a unit,
// the button above it ticks or unticks them all), a period, and the sheet with one column per
// ticked unit, laid out again at every tick and date change.
#include "common/ui/ReportForm.h"
#include "reports/core/CollectionMonitor.h"

class QFrame;
class QTableWidget;

namespace circ {

class DateBox;
class ProductTickGrid;
class ReportSheetView;

class CollectionMonitorForm : public ReportForm {
  Q_OBJECT
 public:
  ReportSheetView* FBook;
  QFrame* FrProducts;
  ProductTickGrid* Units;
  QTableWidget* GrUnit;
  QPushButton* CmSelectAll;
  DateBox *DtFrom, *DtTo;

  // The window's row counter: the sheet row its set-up and build reached (4 or less: nothing).
  int rowCounter() const { return rowCounter_; }

 protected:
  CollectionMonitorForm(MonitorVariant v, const QString& caption);
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

  // Lays the sheet out for the ticked units ("Please Select Any of the Units.   " without one).
  void SetSheet();
  void FillUnitGrid();

 private:
  MonitorVariant variant_;
  QList<MonitorUnit> units_;
  bool unitsTicked_ = false;
  bool selectAll_ = false;
  int rowCounter_ = 0;
};

class frmrptMonthlyPLII : public CollectionMonitorForm {
  Q_OBJECT
 public:
  frmrptMonthlyPLII();
};

class frmrptMonthlyPLIII : public CollectionMonitorForm {
  Q_OBJECT
 public:
  frmrptMonthlyPLIII();
};

}  // namespace circ

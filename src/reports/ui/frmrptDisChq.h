#pragma once
// The dishonour cheque monitor report window: the unit (F1 among the user's units, Delete
// empties it), a category with its code (F1 lists the unit's promoters, inspectors or editions),
// the highlight threshold and the period, which a unit's generated outstanding bounds; Show
// builds both sheets on a worker, Print writes "rpt.prn", Export the detail or, with "Summary"
// ticked, the summary sheet. No function keys: the keys in the captions are text only.
#include "common/ui/ReportForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace circ {

class ReportSheetView;
class UnitPicker;

class frmrptDisChq : public ReportForm {
  Q_OBJECT
 public:
  frmrptDisChq();

  ReportSheetView *FBook, *FBookSummary;
  QComboBox* CbCategory;
  QLineEdit *TxCategoryCode, *TxCategoryName, *TxCount, *TxUnitCode, *TxUnitName;
  QDateEdit *DtFrom, *DtTo;
  QCheckBox* ChSummary;
  UnitPicker* Unit;

  // The last rows written to the two sheets (4 and 1 while they hold no report).
  int detailRow() const { return detailRow_; }
  int summaryRow() const { return summaryRow_; }
  void SetSheet();
  // The unit's default period: To a month after its latest generated outstanding.
  void applyDefaultPeriod();
  // F1 in the category code box.
  void pickCategory();

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void toChanged();
  int detailRow_ = 4;
  int summaryRow_ = 1;
};

}  // namespace circ

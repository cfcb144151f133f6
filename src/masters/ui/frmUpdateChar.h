#pragma once
// Recomputes every agent's character letters from the daily product's recent journals, lists
// which agents received which letter, exports the list, and lets the listed users clear the
// stored letters of every agent.
#include "common/ui/ReportForm.h"

class QDateEdit;

namespace circ {

class ReportSheetView;

class frmUpdateChar : public ReportForm {
  Q_OBJECT
 public:
  frmUpdateChar();
  QPushButton* cmdUpdate;
  QPushButton* CmClear;
  QPushButton* cmdExcel;
  QDateEdit* dtpDate;
  ReportSheetView* FBook;
  void CmClear_Click();

 protected:
  void ShowReport() override;
  void PrintReport() override { CmClear_Click(); }
  void ExportReport() override;

 private:
  int lastRow_ = 0;
};

}  // namespace circ

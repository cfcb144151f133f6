#pragma once
// The staff phone directory of the operator's closed-user-group numbers, searched, and written
// out as a spreadsheet, a phone contact file or an address-book import sheet.
#include "common/ui/ReportForm.h"

class QLineEdit;

namespace circ {

class ReportSheetView;

class frmCUGBSNL : public ReportForm {
  Q_OBJECT
 public:
  frmCUGBSNL();
  QLineEdit* txtSearch;
  QPushButton *cmdLoad, *cmdExcel, *cmdNotepad, *CmBlackberry, *cmdExit;
  ReportSheetView* FBook;
  void CmBlackberry_Click();

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

#pragma once
// The active schemes of the working product in a sheet (headers in row 1): the way into the
// scheme master (New for the users allowed to create schemes, a double click to view one),
// Disable of the active row's scheme, and the sheet's export.
#include <QPushButton>

#include "common/ui/ReportForm.h"

namespace circ {

class ReportSheetView;

class frmSchemeList : public ReportForm {
  Q_OBJECT
 public:
  frmSchemeList();

  ReportSheetView* FbScheme;
  QPushButton* CmNew;
  QPushButton* CmDisable;
  QPushButton* CmView;  // no action, as it always had

  // The list's last row: the last scheme's, or the header's when none is listed.
  int rowCounter() const;
  void CmNew_Click();
  void CmDisable_Click();
  void viewRow(int row);

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
};

}  // namespace circ

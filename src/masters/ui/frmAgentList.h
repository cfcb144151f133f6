#pragma once
#include "common/ui/SheetListForm.h"
#include "masters/core/AgentList.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace circ {

// The agents of the working unit with a line in the working product, found by code, name,
// location, status, salary, stall and sale type, in a sheet that exports to a spreadsheet
// file; New and View open the agent master. The list keeps its own sheet layout (figure
// headers not bold, yes/no columns aligned with the figures), so it writes its rows itself.
class frmAgentList : public SheetListForm {
  Q_OBJECT
 public:
  explicit frmAgentList(QWidget* parent = nullptr);

  // Fills the sheet from the search boxes (F5, Enter in a box, a tick).
  void GridFill() { CmShow_Click(); }
  void CmView_Click();
  void CmExcel_Click() { CmExport_Click(); }

  // The filter the search boxes give.
  AgentListFilter filter() const;

  QLineEdit* TxCode;
  QLineEdit* TxSearch;
  QLineEdit* TxLocation;
  QComboBox* CbSaleType;
  QCheckBox* ChActive;
  QCheckBox* ChInactive;
  QCheckBox* ChkSalary;
  QCheckBox* ChkStall;
  QPushButton* CmExcel;
  ReportSheetView* FBookAgent;

 protected:
  void ShowReport() override;
  QString exportName() const override { return windowTitle(); }
  void newRecord() override;
  void openRow(int row) override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ

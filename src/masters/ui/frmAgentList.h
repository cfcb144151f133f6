#pragma once
#include <QWidget>

#include "masters/core/AgentList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace circ {

class ReportSheetView;

// The agents of the working unit with a line in the working product, found by code, name,
// location, status, salary, stall and sale type, in a sheet that exports to a spreadsheet
// file; New and View open the agent master.
class frmAgentList : public QWidget {
  Q_OBJECT
 public:
  explicit frmAgentList(QWidget* parent = nullptr);

  // Fills the sheet from the search boxes.
  void GridFill();
  void CmNew_Click();
  void CmView_Click();
  void CmExcel_Click();

  // The filter the search boxes give.
  AgentListFilter filter() const;
  // The last sheet row the latest fill wrote (1, the header row, when it found nothing).
  int rowCounter() const { return RowCounter_; }

  QLabel* LbHeading;
  QLineEdit* TxCode;
  QLineEdit* TxSearch;
  QLineEdit* TxLocation;
  QComboBox* CbSaleType;
  QCheckBox* ChActive;
  QCheckBox* ChInactive;
  QCheckBox* ChkSalary;
  QCheckBox* ChkStall;
  QPushButton* CmNew;
  QPushButton* CmView;
  QPushButton* CmExcel;
  QPushButton* CmClose;
  ReportSheetView* FBookAgent;

 private:
  void layOutSheet();
  int RowCounter_ = 0;
};

}  // namespace circ

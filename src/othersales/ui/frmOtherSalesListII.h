#pragma once
// Copies of the unit's other-sales orders per delivering agent and day on which they start (or
// were entered), one column per day of the range.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/ReportForm.h"
#include "othersales/core/OtherSalesCharts.h"

namespace circ {

class ReportSheetView;

// The list's columns: the serial number, the agent's code and name, then one column per day of
// the range from FirstDay.
namespace AgentCopiesCol {
enum : int { Serial = 1, Code, NameAndAddress, FirstDay };
}  // namespace AgentCopiesCol

class frmOtherSalesListII : public ReportForm {
  Q_OBJECT
 public:
  frmOtherSalesListII();

  QLineEdit* TxSchemeCode;
  QLineEdit* TxSchemeName;
  QComboBox* CbType;
  QDateEdit* DTFrom;
  QDateEdit* DtTo;
  ReportSheetView* FbScheme;
  QPushButton* CmExcel;

  // The last sheet row used: 0 at opening, the total row after a Show.
  int rowCounter() const { return rowCounter_; }
  // Lays out the day columns of the range; false (with the limit message) when it is too long.
  bool BuildDayColumns();

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // Writes the agents' copies read into the day columns, with the Total row.
  void listCopies(const AgentCopiesList& list);
  QDate columnsFrom_;
  int days_ = 1;
  int rowCounter_ = 0;
};

}  // namespace circ

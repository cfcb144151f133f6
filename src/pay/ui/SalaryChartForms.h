#pragma once
// The special commission chart window of a salary period ("Special Commission - BRIVO"): it
// proposes the period after the last saved one, computes and shows the chart of the salaried
// agents, and saves it with the closing of the period. The backup window is the same window
// showing the older variant of the chart.
#include <QDate>
#include <optional>

#include "common/ui/ReportForm.h"
#include "pay/core/SalaryCommissionChart.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace circ {

class ReportSheetView;

// The special commission chart's columns in sheet order, each named where it is laid out, written
// or read back; the agent's serial stands beyond the laid-out columns, hidden.
namespace SalaryChartCol {
enum : int {
  Code = 1, Name, Margin, BillDays, Opening, SaleCopies, SaleAmount, ReturnCopies, ReturnAmount, Collectable,
  Receipts, Closing, AverageSale, AverageReturn, Commission, CommissionCopies, CommissionReturns,
  Count = CommissionReturns,
  Serial = Count + 2
};
}  // namespace SalaryChartCol

class SalaryChartForm : public ReportForm {
  Q_OBJECT
 public:
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPeriod;
  QCheckBox* ChActive;
  QCheckBox* ChInactive;
  QPushButton* CmSave;
  ReportSheetView* FBook;
  QProgressBar* ProgressBar1;
  QLabel* LbPercentage;
  QLabel* Label1;

  ChartVariant variant() const { return variant_; }
  // The last sheet row the chart wrote (5 before the first agent).
  int sheetRow() const { return sheetRow_; }
  void CmSave_Click();

 protected:
  SalaryChartForm(const QString& name, ChartVariant variant);
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;

 private:
  void FormatSheet();
  void fillChart(const SalaryCommissionChart& chart);
  void periodChanged();

  ChartVariant variant_;
  int sheetRow_ = 5;
  std::optional<SalaryCommissionChart> shown_;  // what Save writes; gone once a choice changes
};

class frmrptSalary : public SalaryChartForm {
  Q_OBJECT
 public:
  frmrptSalary();
};

class frmrptSalaryBkup : public SalaryChartForm {
  Q_OBJECT
 public:
  frmrptSalaryBkup();
};

}  // namespace circ

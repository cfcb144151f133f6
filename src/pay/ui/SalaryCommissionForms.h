#pragma once
// The saved special commission charts ("Special Commission - BRIVO"): the rows of the salary
// periods of a range, by area or of one area group, by bank account; the finalising of a period
// by the users allowed to; and the edit window of one open agent row.
#include <QDate>
#include <QList>
#include <QWidget>

#include "common/ui/ReportForm.h"
#include "pay/core/SavedSalaryCharts.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace circ {

class AmountEdit;
class BillingPeriodPicker;
class ReportSheetView;

// The saved special commission chart's columns in sheet order, each named where it is laid out,
// written or read back.
namespace SavedChartCol {
enum : int {
  Serial = 1, Code, Name, Margin, BillDays, Opening,
  Copies,  // the special and the returned copies
  BilledAmount, ReturnCopies, ReturnAmount, Collectable, Receipts, Closing, AverageSale, AverageReturn,
  CommissionCopies, Commission, Additions, Deductions, Net,
  Finalized,  // 1 once finalized, hidden
  Remarks, AccountNo, Bank,
  Count = Bank
};
}  // namespace SavedChartCol

class frmrptSpecialCommission : public ReportForm {
  Q_OBJECT
 public:
  frmrptSpecialCommission();
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPeriod;
  QComboBox* CbCategory;
  QLineEdit* TxPromoterCode;
  QLabel* LbPromoterName;
  QCheckBox* ChAcNo;
  QCheckBox* ChWithoutAcNo;
  QPushButton* CmSave;  // "Finalize - F8"
  ReportSheetView* FBook;

  int sheetRow() const { return sheetRow_; }
  // Rebuilds the chart for the window's current choices (also after an edit).
  void ShowReport() override;
  void CmSave_Click();
  // A double click on sheet row `row`.
  void FBook_DblClick(int row);

 protected:
  void FormLoad() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void SetSheet();
  void layRows(SavedChart chart, bool byArea, const QDate& from, const QDate& to);
  QList<SavedChartRow> rows_;       // the agent rows on the sheet, by sheet row
  // What the chart showed of its period's rows (Finalize and an edit write only over it), and
  // the period.
  ShownRecord shownPeriod_;
  QHash<QString, ShownRecord> shownAgents_;
  QDate shownFrom_, shownTo_;
  QList<int> rowOfSheetRow_;        // sheet row - 6 -> index into rows_, -1 for heading rows
  int sheetRow_ = 5;
};

class frmEditSal : public QWidget {
  Q_OBJECT
 public:
  frmEditSal();
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxComm;
  AmountEdit* TxAdditions;
  AmountEdit* TxDeductions;
  QLineEdit* TxNet;
  QLineEdit* TxRemarks;
  QPushButton* CmUpdate;
  QPushButton* CmClose;

  // Opens (or refills) the one edit window and shows it modeless.
  // `shown`: the agent's row as the chart showed it, which Update writes over only.
  static frmEditSal* SetValues(const QString& xAgentCode, const QString& xAgentName, const QDate& xFromDate,
                               const QDate& xToDate, double xComm, double xDr, double xCr, double xNet,
                               const ShownRecord& shown);
  void CmUpdate_Click();

 private:
  void ComputeNet();
  ShownRecord shown_;
};

}  // namespace circ

#pragma once
// The bonus reports: the Onam bonus of the daily product's agents.
#include <QList>

#include "common/core/PrnReport.h"
#include "common/ui/ReportForm.h"
#include "pay/core/BrvOnamBonus.h"
#include "pay/core/OnamBonus.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace circ {

// The Onam bonus sheet's columns, in sheet order.
namespace BonusCol {
enum : int { Code = 1, Name, Amount, Bonus };
}  // namespace BonusCol

// The evening paper's bonus sheet's columns, in sheet order; the marker column keeps the rows'
// markers hidden, the bonus beyond it is shown.
namespace BrvCol {
enum : int {
  Code = 1, Name, Copies, Opening, PreviousBill, Receipt, ReturnCopies, ReturnAmount, SaleCopies, Sale, Debit, Credit,
  TotalOutstanding, Closing, Contribution, Marker, Bonus, Count = Bonus
};
}  // namespace BrvCol

class AmountEdit;
class ProductTickGrid;
class ReportSheet;
class ReportSheetView;

class frmrptAnnualBonus : public ReportForm {
  Q_OBJECT
 public:
  frmrptAnnualBonus();
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  AmountEdit* TxRound;
  ReportSheetView* FBook;

  // The last row Show wrote, its totals (the sheet's last used row; the header row with none).
  int rowCounter() const;

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  void buildRunning(bool on) override;

 private:
  void FormatSheet();
  void enableBoxes();
  void layRows(const QList<OnamBonusRow>& rows, const QString& lastExamined);
};

// The printout of the Onam bonus sheet: its agent rows down to `lastAgentRow`, the totals on
// `totalsRow` (4 or less: nothing shown yet, an empty body).
PrnFrame onamBonusPrintout(const ReportSheet& sheet, int lastAgentRow, int totalsRow);

// The evening paper's Onam bonus of a billing period.
class frmrptBRVOnamBonus : public ReportForm {
  Q_OBJECT
 public:
  frmrptBRVOnamBonus();
  QLineEdit* TxPeriod;
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QLineEdit* TxCopies;
  QLineEdit* TxOSTo;
  QDateEdit* DTSCFrom;
  QDateEdit* DTSCTo;
  QCheckBox* ChActive;
  QCheckBox* ChInactive;
  // Shown beside the inputs; the report is always the working product's whatever is ticked.
  ProductTickGrid* Products;
  ReportSheetView* FBook;

  int rowCounter() const { return rowCounter_; }

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  void FormatSheet();
  void writeRow(int row, const BrvOnamBonusRow& x);
  void layRows(const QList<BrvOnamBonusRow>& rows);
  int rowCounter_ = 0;
};

}  // namespace circ

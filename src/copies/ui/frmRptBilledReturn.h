#pragma once
// The billed-returns report: returns by their document date over a range, valued at the
// working product's return rates, narrowed to a promoter's agents or to one agent.
#include "common/ui/ReportForm.h"

class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;

class frmRptBilledReturn : public ReportForm {
  Q_OBJECT
 public:
  frmRptBilledReturn();
  QDateEdit* DtFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPromoterCode;
  QLineEdit* TxPromoterName;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  ReportSheetView* FBook;
  int LastRow() const { return lastRow_; }

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void SetSheet();
  void promoterLookup();
  void agentLookup();
  int lastRow_ = 0;
};

}  // namespace circ

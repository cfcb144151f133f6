#pragma once
// The journal entry statement window: the period alone; the unit and product are the working ones.
#include "reports/ui/ReceiptReportForms.h"

namespace circ {

class frmrptJournalEntryStatement : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptJournalEntryStatement();

 protected:
  void ShowReport() override;
  void PrintReport() override;

 private:
  void setSheet();
};

}  // namespace circ

#pragma once
// The post-dated cheque report windows: the agent box with its lookup, the dates, the sheet, the
// printout and the double click into the receipt window on one frame; the newer window adds the
// unit, the products and the pay mode.
#include "reports/core/PdcReport.h"
#include "reports/ui/ReceiptReportForms.h"

class QComboBox;
class QLineEdit;

namespace circ {

class AgentPicker;
class UnitPicker;

class PdcReportForm : public ReceiptReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxAgentCode, *TxAgentName;
  AgentPicker* Agent = nullptr;

  // The double click on a sheet row: the receipt window with the receipt the row's cheque
  // became, found as the user's window finds receipts; nothing for a cheque not yet turned into
  // a receipt, or for a row of no cheque.
  void drillDown(int row);

 protected:
  PdcReportForm(bool older, const Options& o);
  // The window's own choice into the report's parameters (unit, products, mode), checked with
  // its message; false refuses the build.
  virtual bool fillChoice(PdcReportParams& p);
  // Title row 2.
  virtual QString unitTitle() const;
  void setSheet();
  void ShowReport() override;
  void PrintReport() override;

 private:
  bool older_;
  QString shownUnit_;  // the unit of the cheques shown
};

class frmrptPDCII : public PdcReportForm {
  Q_OBJECT
 public:
  frmrptPDCII();
  QLineEdit *TxUnitCode = nullptr, *TxUnitName = nullptr;
  QComboBox* CbMode = nullptr;
  UnitPicker* Unit = nullptr;

 protected:
  bool fillChoice(PdcReportParams& p) override;
  QString unitTitle() const override;
  QString exportUnit() const override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

class frmrptPDC : public PdcReportForm {
  Q_OBJECT
 public:
  frmrptPDC();
};

}  // namespace circ

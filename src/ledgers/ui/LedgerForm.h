#pragma once
// The ledger windows: the statements of the unit's agents for a billing period over the ticked
// products of the working product's bill cycle, one bill block per agent, shown on the ledger
// sheet, printed as bills and exported. The audit window lists every agent; the individual
// ledger shows one agent, also for a period whose bill is not generated yet.
#include <QDate>

#include "common/ui/ReportForm.h"
#include "ledgers/core/LedgerBuilder.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;

namespace circ {

// The buttons of the ledger and outstanding windows: "Export- F11" and "Close- F9".
ReportForm::Buttons ledgerButtons();

class AgentPicker;
class BillingPeriodPicker;
class ProductTickGrid;
class ReportSheetView;

class LedgerForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxPeriod, *TxAgentCode;
  QLabel* LbAgentName;
  QDateEdit *DTFrom, *DTTo;
  QCheckBox *ChSecurity, *ChDetailed;
  ProductTickGrid* Products;
  ReportSheetView* FBook;
  // Individual ledgers: the daily's ticks or crosses every row at once; the evening paper's
  // (`OpSwitch`) inverts each row.
  QAbstractButton* CmSwitch = nullptr;
  AgentPicker* Agent;
  BillingPeriodPicker* Period;

  // The last sheet row the build wrote (4: nothing).
  int rowCounter() const { return rowCounter_; }
  // Fills the window for one agent and period and shows its ledger.
  void SetForm(const QString& agentCode, const QDate& from, const QDate& to);

 protected:
  explicit LedgerForm(LedgerVariant variant);
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void SetSheet();
  void fromChanged();
  bool individual() const {
    return variant_ == LedgerVariant::Individual || variant_ == LedgerVariant::IndividualBrv;
  }
  bool switch_ = false;

  LedgerVariant variant_;
  int rowCounter_ = 4;
  bool settingDates_ = false;
};

class frmLedgerII : public LedgerForm {
  Q_OBJECT
 public:
  frmLedgerII() : LedgerForm(LedgerVariant::Circulation) { setObjectName("frmLedgerII"); }
};

class frmLedgerIIIAud : public LedgerForm {
  Q_OBJECT
 public:
  frmLedgerIIIAud() : LedgerForm(LedgerVariant::Audit) { setObjectName("frmLedgerIIIAud"); }
};

class frmIndividualLedger : public LedgerForm {
  Q_OBJECT
 public:
  frmIndividualLedger() : LedgerForm(LedgerVariant::Individual) { setObjectName("frmIndividualLedger"); }
  // The trial balance's drill-down: a fresh window beside those already open, filled with the
  // agent and the period, shown and built.
  static frmIndividualLedger* drillDown(const QString& agentCode, const QString& agentName, const QDate& from,
                                        const QDate& to);
};

class frmIndividualLedgerBRV : public LedgerForm {
  Q_OBJECT
 public:
  frmIndividualLedgerBRV() : LedgerForm(LedgerVariant::IndividualBrv) { setObjectName("frmIndividualLedgerBRV"); }
};

}  // namespace circ

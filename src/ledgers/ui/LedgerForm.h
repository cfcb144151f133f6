#pragma once
// The ledger windows: the statements of the unit's agents for a billing period over the ticked
// products of the working product's bill cycle, one bill block per agent, shown on the ledger
// sheet, printed as bills and exported. The audit window lists every agent; the individual
// ledger shows one agent, also for a period whose bill is not generated yet. The proforma
// windows show the invoices of the proforma products' weekly periods (every agent, or one);
// Individual Ledger 2 one agent's statement over any dates.
#include <QDate>

#include "common/ui/ReportForm.h"
#include "ledgers/core/LedgerBuilder.h"
#include "ledgers/core/LedgerReader.h"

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
class LedgerRowsWriter;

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
  // The periodicals bills' route (F1 lookup, Delete clears); its code is kept beside the name.
  QLineEdit* TxRoute = nullptr;
  const QString& routeCode() const { return routeCode_; }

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
    return variant_ == LedgerVariant::Individual || variant_ == LedgerVariant::IndividualBrv ||
           variant_ == LedgerVariant::ProformaIndividual;
  }
  bool proforma() const {
    return variant_ == LedgerVariant::ProformaBulk || variant_ == LedgerVariant::ProformaIndividual;
  }
  bool ledger2() const { return variant_ == LedgerVariant::Ledger2; }
  bool periodicals() const {
    return variant_ == LedgerVariant::Periodicals || variant_ == LedgerVariant::PeriodicalsOlder;
  }
  void pickRoute();
  QString routeCode_;
  void showLedger2();
  // The year, unit, working product, ticked products and dates a reading covers.
  template <class Request>
  void fillScope(Request& r) const;
  // The builder's rows on the sheet, and the last row written.
  // The builder's rows on the sheet, after those `laid` holds when given.
  void showRows(LedgerBuilder& builder, LedgerRowsWriter* laid = nullptr);
  // The end of a Show: the caption, the row guard's stop or the closing message.
  void ledgerShown(const LedgerOutcome& out);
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

// Every agent's proforma invoice of a period, from a code on; a fresh window at every choice.
class frmrptProformaInvoice : public LedgerForm {
  Q_OBJECT
 public:
  frmrptProformaInvoice() : LedgerForm(LedgerVariant::ProformaBulk) { setObjectName("frmrptProformaInvoice"); }
};

// One agent's proforma invoice, or its statement from the books when it has none.
class frmProformaInvoice : public LedgerForm {
  Q_OBJECT
 public:
  frmProformaInvoice() : LedgerForm(LedgerVariant::ProformaIndividual) { setObjectName("frmProformaInvoice"); }
};

// The periodicals bills of a closed billing period, printed on the 72-line bill form.
class frmLedgerIINewPeriodicals : public LedgerForm {
  Q_OBJECT
 public:
  frmLedgerIINewPeriodicals() : LedgerForm(LedgerVariant::Periodicals) { setObjectName("frmLedgerIINewPeriodicals"); }
};

// The daily group's bills of a billing period, printed on the 72-line bill form.
class frmLedgerIINew : public LedgerForm {
  Q_OBJECT
 public:
  frmLedgerIINew() : LedgerForm(LedgerVariant::DailyGroup) { setObjectName("frmLedgerIINew"); }
};

// The earlier layout of the periodicals bills, printed on half sheets.
class frmPeriodicalsLedger : public LedgerForm {
  Q_OBJECT
 public:
  frmPeriodicalsLedger() : LedgerForm(LedgerVariant::PeriodicalsOlder) { setObjectName("frmPeriodicalsLedger"); }
};

class frmIndividualLedger2 : public LedgerForm {
  Q_OBJECT
 public:
  frmIndividualLedger2() : LedgerForm(LedgerVariant::Ledger2) { setObjectName("frmIndividualLedger2"); }
};

}  // namespace circ

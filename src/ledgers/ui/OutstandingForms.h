#pragma once
// The outstanding windows: the billing period box with its lookup and the From and To dates,
// the sheet, and where the report sums products the tick list of the bill cycle's products.
// The agewise debtors age each agent's balance up to a till date; the outstanding report sums
// the period's figures per agent; the consolidated outstanding and the unit-wise credit/debit
// summary sum them per unit.
#include <functional>
#include <optional>

#include "common/core/ClosedDates.h"
#include "common/core/PeriodRule.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportForm.h"
#include "ledgers/core/AgentMonthSummary.h"
#include "ledgers/core/OutstandingSheets.h"
#include "ledgers/core/UnitOutstandingSummary.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QLineEdit;
class QRadioButton;

namespace circ {

class AgentPicker;
class BillingPeriodPicker;
class ProductTickGrid;
class ReportSheetView;

class PeriodReportForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit* TxPeriod;
  QDateEdit *DTFrom, *DTTo;
  ProductTickGrid* Products = nullptr;
  // Crosses every row at every click and stays on.
  QRadioButton* OpSwitch = nullptr;
  ReportSheetView* FBook;
  BillingPeriodPicker* Period;
  QLabel* LbPeriod;

  // The last sheet row written (0 before the first Show, 5 with no rows).
  int rowCounter() const { return rowCounter_; }

 public:
  struct Options {
    bool products = false;
    bool productSwitch = false;
    bool functionKeys = true;
    // From the period's first day as its text gives it (else the ledgers' rule: the daily
    // papers' periods from the first of the closing month).
    bool fromPeriodText = false;
    // The product list in the products' priority order (else by code).
    bool productsByPriority = false;
    // The products billed by proforma (else those of the working product's bill cycle).
    bool proformaProducts = false;
    TickGridOptions grid;
    // The closed proforma periods ("PI") in the period lookup, From the period's first day.
    bool proformaPeriods = false;
    // Without a period box (and its label), where a window picks its range otherwise.
    bool periodBox = true;
    // A period rule and closings of the window's own, where the rules above do not fit; without
    // `periodSetsFrom` a chosen period sets only the To date.
    std::optional<PeriodRule> rule;
    std::function<ClosedDates()> closings;
    bool periodSetsFrom = true;
    // The product panel lies over the right-hand part of the sheet (else beside it).
    bool productsOverSheet = false;
    // The From and To boxes (with their labels) show; hidden, a chosen period still sets them.
    bool datesShown = true;
    // The product list as the working year's schema holds it (else the connection's default
    // schema), and the working product's bill cycle read there too (else in the default schema).
    bool productsOfYear = false;
    bool cycleOfYear = false;
  };

 protected:
  PeriodReportForm(const QString& caption, const Options& o);
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

  // Starts a Show: the row counter at 5, the body cleared, row 3 naming the period; false (with
  // the message) when the period or, in windows with products, every product is missing.
  bool startShow(QStringList* products = nullptr);
  // The billing-period picker of a period box and its two dates, by the window's rule.
  BillingPeriodPicker* periodPicker(QLineEdit* box, QDateEdit* from, QDateEdit* to);
  virtual QString exportName() const;
  // Writes every sheet as it stands, empty ones too, under `name`, and says how it went.
  void exportWorkbook(const QString& name);

  int rowCounter_ = 0;

 private:
  bool fromPeriodText_;
  bool proformaPeriods_;
  std::optional<PeriodRule> rule_;
  std::function<ClosedDates()> closings_;
  bool periodSetsFrom_;
};

class OutstandingPeriodForm : public PeriodReportForm {
  Q_OBJECT
 public:
  QCheckBox *ChActive, *ChInactive;

 protected:
  OutstandingPeriodForm(const QString& caption, OutstandingKind kind);
  void ShowReport() override;
  void PrintReport() override;
  // Builds the body for the ticked products (off the window's thread), leaving rowCounter_ at
  // the last row written.
  virtual void build(const QStringList& products) = 0;
  // The working unit and product, the ticked products and the period's dates.
  OutstandingScope scope(const QStringList& products) const;
  void SetSheet();

  OutstandingKind kind_;
};

class frmrptAgewise : public OutstandingPeriodForm {
  Q_OBJECT
 public:
  frmrptAgewise();
  QDateEdit* DTTillDate;

 protected:
  void build(const QStringList& products) override;
};

class frmrptZavOutStanding : public OutstandingPeriodForm {
  Q_OBJECT
 public:
  frmrptZavOutStanding();

 protected:
  void build(const QStringList& products) override;
};

class frmrptOutStandingCons : public PeriodReportForm {
  Q_OBJECT
 public:
  frmrptOutStandingCons();

 protected:
  void ShowReport() override;
  void PrintReport() override;
};

class frmrptOutStandingSummary : public PeriodReportForm {
  Q_OBJECT
 public:
  frmrptOutStandingSummary();

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  QString exportName() const override;

 private:
  // The ticked products as the last Show that got past the period check took them: the
  // drill-down hands them on, whatever is ticked since.
  QStringList products_;
};

// One agent's months over the range from the first period's start to the last period's end.
class AgentMonthForm : public PeriodReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxAgentCode, *TxPeriodTo;
  QLabel* LbAgentName;
  QDateEdit *DTFrom2, *DTToTo;
  QPushButton* CmHideProducts;
  AgentPicker* Agent;
  BillingPeriodPicker* PeriodTo;

  // The ticked products as the last Show that got past the period check took them.
  const QStringList& productList() const { return products_; }

 protected:
  AgentMonthForm(const QString& caption, MonthLayout layout);
  void ShowReport() override;
  void PrintReport() override {}
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

  MonthLayout layout_;
  QStringList products_;
};

class frmrptAgentwiseOutStandingSummary : public AgentMonthForm {
  Q_OBJECT
 public:
  frmrptAgentwiseOutStandingSummary();
};

class frmrptAgentwiseOutStandingSummaryII : public AgentMonthForm {
  Q_OBJECT
 public:
  frmrptAgentwiseOutStandingSummaryII();

 protected:
  void ExportReport() override;
};

}  // namespace circ

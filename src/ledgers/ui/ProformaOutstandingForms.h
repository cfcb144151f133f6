#pragma once
// The proforma outstanding windows: the outstanding II and the proforma outstanding over a
// closed proforma period, the monthly outstanding over a month's bill dates, and the
// periodicals' outstanding over a range of proforma periods. They share the product panel of the
// proforma products (hidden until "Show Products"), the category list with its code lookup,
// Active / Inactive and the spread sheets exported whole as one workbook.
#include <optional>

#include "common/core/Lookup.h"
#include "ledgers/core/ProformaOutstandingSheets.h"
#include "ledgers/ui/OutstandingForms.h"

class QComboBox;
class QTabBar;

namespace circ {

class QueryPicker;

class ProformaOutstandingForm : public PeriodReportForm {
  Q_OBJECT
 public:
  QComboBox* CbCategory;
  QLineEdit* TxPromoterCode;
  QLabel* LbPromoterName;
  QCheckBox *ChActive, *ChInactive;
  QPushButton* CmShowProducts;
  QPushButton* CmSwitch = nullptr;  // ticks or crosses every product, turn about
  ReportSheetView* FBOutstanding;
  QTabBar* TbSheets;  // the workbook's sheets
  QueryPicker* Code = nullptr;

  ReportSheet& book();

 protected:
  struct Kind {
    bool periodBox = true;
    bool productSwitch = true;
    int minProductRows = 0;
    ProductOrder order = ProductOrder::Code;
    QStringList categories{QStringLiteral("Promoter"), QStringLiteral("Area")};
    int sheets = 2;
    // The code lookup's name shows after two blanks (else followed by two).
    bool blanksBeforeName = false;
  };
  ProformaOutstandingForm(const QString& caption, const Kind& kind);

  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

  ProformaSheetChoice choice() const;
  ProformaCategory category() const;
  // The chosen promoter or area group: the code box's trimmed text once the lookup has named it.
  std::optional<QString> chosenCode() const;
  // The period box holds a period's text, else "Please select the billing period.  " and the
  // focus in it.
  bool checkPeriod(QLineEdit* box);
  // The ticked products, else "Please Select Any of the products.   ".
  std::optional<QStringList> tickedProducts();
  // The start of a Show over the period: both sheets cleared from row 6, the period and the
  // products checked, row 3 naming them; the ticked products, or none after a refusal.
  std::optional<QStringList> startPeriodShow();
  ProformaOutstandingRequest request(ProformaRows rows, const QStringList& products) const;
  // Shows the sheet tabs' names and the current sheet.
  void syncSheets();
  // The name the save dialog proposes for the workbook: the caption unless the window says.
  virtual QString workbookName() const;
  // The code box's lookup for the chosen category; none without one.
  virtual std::optional<LookupRequest> codeLookup() const;

  bool switch_ = false;
};

class frmrptProformaOutStandingII : public ProformaOutstandingForm {
  Q_OBJECT
 public:
  frmrptProformaOutStandingII();

 protected:
  void ShowReport() override;
  QString workbookName() const override { return kOutstandingIISummaryName; }
  std::optional<LookupRequest> codeLookup() const override;
  void LayoutOutstandingSheet();
  void LayoutOutstandingSummary();
  void BuildProformaOutstandingII();
};

class frmrptProformaOutStanding : public ProformaOutstandingForm {
  Q_OBJECT
 public:
  frmrptProformaOutStanding();

 protected:
  void ShowReport() override;
  void SetSheet();
  void SetSummarySheet();
  void ShowProformaOutstanding();
};

class frmrptProformaMonthlyOutStanding : public ProformaOutstandingForm {
  Q_OBJECT
 public:
  frmrptProformaMonthlyOutStanding();
  QDateEdit* DtMonth;
  QCheckBox* ChHide;

 protected:
  void ShowReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  void SetSheet();
  void SetSummarySheet();
  void ShowMonthlyOutstanding();
  MonthlySheetSpec spec() const;
  void monthChosen();
};

class frmrptPeriodicalsOs : public ProformaOutstandingForm {
  Q_OBJECT
 public:
  frmrptPeriodicalsOs();
  QLineEdit* TxPeriodTo;
  QDateEdit *DTFrom2, *DTTo2;
  QLineEdit* TxPromoter;  // the promoter's name; its code in the property "tag"
  BillingPeriodPicker* PeriodTo;

 protected:
  void ShowReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  void SetSheet();
  void BuildReport();
};

}  // namespace circ

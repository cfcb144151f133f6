#pragma once
// The parameter windows of the bill and proforma analysis sheets. The period-wise windows take a
// unit, a category with its member and a first and a last closed period of the unit; the
// category-wise windows a category, a unit or none, and one closed period of any unit. The
// proforma windows add the list of proforma products, every one chosen at load. Show checks the
// choice and hands it to the sheet window; the window stays open.
#include "billing/core/BillAnalysisSheet.h"
#include "common/ui/AnalysisParamsForm.h"

namespace circ {

// Show's checks of the period-wise windows, in their order.
class PeriodRangeParamsForm : public AnalysisParamsForm {
  Q_OBJECT
 public:
  static inline const QString kNoStart = QStringLiteral("Please Enter the Start Billing Period.   ");
  static inline const QString kNoEnd = QStringLiteral("Please Enter the End Billing Period.   ");
  static inline const QString kOrder = QStringLiteral("Second Billing Period Must Be Greater Than Or Equal To First.   ");
  static inline const QString kNoMember = QStringLiteral("Please Select the Sub Category .   ");

 protected:
  using AnalysisParamsForm::AnalysisParamsForm;
  // Both periods, in order, and the member every category but the first needs; false after a
  // refusal (a last period before the first is emptied).
  bool rangeChecked();
  // The choice as the boxes hold it.
  analysis::PeriodWiseParams chosenRange() const;
};

// Show's checks of the category-wise windows.
class OnePeriodParamsForm : public AnalysisParamsForm {
  Q_OBJECT
 public:
  static inline const QString kNoCategory = QStringLiteral("Please Select the category.  ");
  static inline const QString kNoPeriod = QStringLiteral("Please Select the billing period.   ");

 protected:
  using AnalysisParamsForm::AnalysisParamsForm;
  bool periodChecked();
  analysis::CategoryWiseParams chosenPeriod() const;
};

class frmPeriodWiseBillAnalysis : public PeriodRangeParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmPeriodWiseBillAnalysis();

 protected:
  void ShowReport() override;
};

class frmBillAnalysis : public OnePeriodParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Category Wise Bill Analysis");
  frmBillAnalysis();

 protected:
  void ShowReport() override;
};

// The second bill analysis: the unit, one field promoter or one area group period by period.
class frmPeriodWiseBillAnalysisII : public PeriodRangeParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmPeriodWiseBillAnalysisII();

 protected:
  void ShowReport() override;
};

// The second bill analysis of one period: promoters, units or area groups side by side.
class frmBillAnalysisII : public OnePeriodParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Category Wise Bill Analysis");
  frmBillAnalysisII();

 protected:
  void ShowReport() override;
};

// The proforma analysis of one proforma period; every Show opens a report window of its own.
class frmProformaBillAnalysisII : public OnePeriodParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Category Wise Bill Analysis");
  frmProformaBillAnalysisII();

 protected:
  void ShowReport() override;
};

// The proforma analysis of the unit, one promoter or one area group period by period.
class frmPeriodwiseProformaAnalysis : public PeriodRangeParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Proforma Analysis");
  frmPeriodwiseProformaAnalysis();

 protected:
  void ShowReport() override;
};

}  // namespace circ

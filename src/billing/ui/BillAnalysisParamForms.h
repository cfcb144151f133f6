#pragma once
// The parameter windows of the bill analysis sheets: the period-wise window (a unit, the unit
// as a whole or one field promoter, a first and a last closed period of the unit) and the
// category-wise window (field promoters or units, a unit for the promoters, one closed period
// of any unit). Show checks the choice and hands it to the sheet window; the window stays open.
#include "common/ui/AnalysisParamsForm.h"

namespace circ {

class frmPeriodWiseBillAnalysis : public AnalysisParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  static inline const QString kNoStart = QStringLiteral("Please Enter the Start Billing Period.   ");
  static inline const QString kNoEnd = QStringLiteral("Please Enter the End Billing Period.   ");
  static inline const QString kOrder = QStringLiteral("Second Billing Period Must Be Greater Than Or Equal To First.   ");
  static inline const QString kNoMember = QStringLiteral("Please Select the Sub Category .   ");
  frmPeriodWiseBillAnalysis();

 protected:
  void ShowReport() override;
};

class frmBillAnalysis : public AnalysisParamsForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Category Wise Bill Analysis");
  static inline const QString kNoCategory = QStringLiteral("Please Select the category.  ");
  static inline const QString kNoPeriod = QStringLiteral("Please Select the billing period.   ");
  frmBillAnalysis();

 protected:
  void ShowReport() override;
};

}  // namespace circ

#include "billing/ui/BillAnalysisParamForms.h"

#include <QComboBox>
#include <QLineEdit>

#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

AnalysisParamsForm::Setup periodWiseSetup() {
  AnalysisParamsForm::Setup s;
  s.caption = frmPeriodWiseBillAnalysis::kCaption;
  s.categories = {QStringLiteral("Unit"), QStringLiteral("Field Promoter")};
  s.promoterCategory = 1;
  s.lastPeriod = true;
  // The hidden dates serve only the order check: a week before each closing date.
  s.firstRule = s.lastRule = PeriodRule(PeriodRule::Step::Week);
  return s;
}

AnalysisParamsForm::Setup categoryWiseSetup() {
  AnalysisParamsForm::Setup s;
  s.caption = frmBillAnalysis::kCaption;
  s.categories = {QStringLiteral("Field Promoter"), QStringLiteral("Units")};
  s.unitlessCategory = 1;
  s.unitFirst = false;
  s.startWithWorkingUnit = false;
  s.firstRule = PeriodRule(PeriodRule::Step::PeriodStart);
  s.periodsOfAllUnits = true;
  s.unitChangeClearsAll = false;
  s.categoryClearsUnitAndPeriod = true;
  s.productGrid = true;
  return s;
}

}  // namespace

frmPeriodWiseBillAnalysis::frmPeriodWiseBillAnalysis() : AnalysisParamsForm(periodWiseSetup()) {
  setObjectName("frmPeriodWiseBillAnalysis");
}

void frmPeriodWiseBillAnalysis::ShowReport() {
  if (TxPeriod->text().isEmpty()) {
    refuse(kNoStart, TxPeriod);
    return;
  }
  if (TxBillPeriod2->text().isEmpty()) {
    refuse(kNoEnd, TxBillPeriod2);
    return;
  }
  if (DTFrom > DtFrom2) {
    TxBillPeriod2->clear();
    refuse(kOrder, TxBillPeriod2);
    return;
  }
  const int category = CbCategory->currentIndex();
  if (category != 0 && TxSubCategoryCode->text().isEmpty()) {
    refuse(kNoMember, TxSubCategoryCode);
    return;
  }
  auto* sheet = qobject_cast<frmrptCategoryAnalysis*>(WindowRegistry::open("frmrptCategoryAnalysis"));
  if (!sheet) return;
  sheet->SetForm({category, TxSubCategoryCode->text(), TxSubCategoryName->text(), TxUnitCode->text(), TxPeriod->text(),
                  TxBillPeriod2->text()});
}

frmBillAnalysis::frmBillAnalysis() : AnalysisParamsForm(categoryWiseSetup()) { setObjectName("frmBillAnalysis"); }

void frmBillAnalysis::ShowReport() {
  const int category = CbCategory->currentIndex();
  if (category < 0) {
    refuse(kNoCategory, CbCategory);
    return;
  }
  if (TxPeriod->text().isEmpty()) {
    refuse(kNoPeriod, TxPeriod);
    return;
  }
  auto* sheet = qobject_cast<frmrptBillWiseCategoryAnalysis*>(WindowRegistry::open("frmrptBillWiseCategoryAnalysis"));
  if (!sheet) return;
  sheet->SetForm({category, TxUnitCode->text(), DTFrom, DTTo, TxPeriod->text()});
}

CIRC_REGISTER_WINDOW(frmPeriodWiseBillAnalysis);
CIRC_REGISTER_WINDOW(frmBillAnalysis);

}  // namespace circ

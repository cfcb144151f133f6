#include "billing/ui/BillAnalysisParamForms.h"

#include <QComboBox>
#include <QLineEdit>

#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

AnalysisParamsForm::Setup periodWiseSetup(const QString& caption, const QStringList& categories) {
  AnalysisParamsForm::Setup s;
  s.caption = caption;
  s.categories = categories;
  s.promoterCategory = 1;
  s.lastPeriod = true;
  // The hidden dates serve only the order check: a week before each closing date.
  s.firstRule = s.lastRule = PeriodRule(PeriodRule::Step::Week);
  return s;
}

AnalysisParamsForm::Setup categoryWiseSetup(const QString& caption, const QStringList& categories) {
  AnalysisParamsForm::Setup s;
  s.caption = caption;
  s.categories = categories;
  s.unitFirst = false;
  s.startWithWorkingUnit = false;
  s.firstRule = PeriodRule(PeriodRule::Step::PeriodStart);
  s.periodsOfAllUnits = true;
  s.unitChangeClearsAll = false;
  s.categoryClearsUnitAndPeriod = true;
  s.products = AnalysisParamsForm::ProductList::BillCycle;
  return s;
}

const QStringList kUnitPromoterArea{QStringLiteral("Unit"), QStringLiteral("Field Promoter"), QStringLiteral("Area")};
const QStringList kPromotersUnitsAreas{QStringLiteral("Field Promoter"), QStringLiteral("Units"), QStringLiteral("Area")};

AnalysisParamsForm::Setup periodWiseSetupII(const QString& caption) {
  AnalysisParamsForm::Setup s = periodWiseSetup(caption, kUnitPromoterArea);
  s.areaCategory = 2;
  return s;
}

// The category-wise windows of the second analyses: any category takes a unit or none, which
// Delete takes away again.
AnalysisParamsForm::Setup categoryWiseSetupII(const QString& caption) {
  AnalysisParamsForm::Setup s = categoryWiseSetup(caption, kPromotersUnitsAreas);
  s.unitDeleteEmpties = true;
  s.productsChosenAtLoad = true;
  return s;
}

AnalysisParamsForm::Setup proformaCategorySetup() {
  AnalysisParamsForm::Setup s = categoryWiseSetupII(frmProformaBillAnalysisII::kCaption);
  s.closingType = FinalizeType::Proforma;
  s.products = AnalysisParamsForm::ProductList::Proforma;
  return s;
}

AnalysisParamsForm::Setup proformaPeriodSetup() {
  AnalysisParamsForm::Setup s = periodWiseSetupII(frmPeriodwiseProformaAnalysis::kCaption);
  s.closingType = FinalizeType::Proforma;
  s.periodTitle = QStringLiteral("Proforma Periods");
  s.promotersOfFlaggedAccounts = true;
  s.products = AnalysisParamsForm::ProductList::Proforma;
  return s;
}

// Opens the sheet window (an open one comes to the front) and hands it the choice.
template <class Sheet, class Params>
void handTo(const char* name, const Params& params) {
  if (auto* sheet = qobject_cast<Sheet*>(WindowRegistry::open(QString::fromLatin1(name)))) sheet->SetForm(params);
}

}  // namespace

bool PeriodRangeParamsForm::rangeChecked() {
  if (TxPeriod->text().isEmpty()) return refuse(kNoStart, TxPeriod);
  if (TxBillPeriod2->text().isEmpty()) return refuse(kNoEnd, TxBillPeriod2);
  if (DTFrom > DtFrom2) {
    TxBillPeriod2->clear();
    return refuse(kOrder, TxBillPeriod2);
  }
  if (CbCategory->currentIndex() != 0 && TxSubCategoryCode->text().isEmpty()) return refuse(kNoMember, TxSubCategoryCode);
  return true;
}

analysis::PeriodWiseParams PeriodRangeParamsForm::chosenRange() const {
  return {CbCategory->currentIndex(), TxSubCategoryCode->text(), TxSubCategoryName->text(), TxUnitCode->text(),
          TxPeriod->text(), TxBillPeriod2->text()};
}

analysis::CategoryWiseParams OnePeriodParamsForm::chosenPeriod() const {
  return {CbCategory->currentIndex(), TxUnitCode->text(), DTFrom, DTTo, TxPeriod->text()};
}

bool OnePeriodParamsForm::periodChecked() {
  if (CbCategory->currentIndex() < 0) return refuse(kNoCategory, CbCategory);
  if (TxPeriod->text().isEmpty()) return refuse(kNoPeriod, TxPeriod);
  return true;
}

frmPeriodWiseBillAnalysis::frmPeriodWiseBillAnalysis()
    : PeriodRangeParamsForm(periodWiseSetup(kCaption, {QStringLiteral("Unit"), QStringLiteral("Field Promoter")})) {
  setObjectName("frmPeriodWiseBillAnalysis");
}

void frmPeriodWiseBillAnalysis::ShowReport() {
  if (rangeChecked()) handTo<frmrptCategoryAnalysis>("frmrptCategoryAnalysis", chosenRange());
}

frmBillAnalysis::frmBillAnalysis() : OnePeriodParamsForm([] {
  AnalysisParamsForm::Setup s = categoryWiseSetup(kCaption, {QStringLiteral("Field Promoter"), QStringLiteral("Units")});
  s.unitlessCategory = 1;
  return s;
}()) {
  setObjectName("frmBillAnalysis");
}

void frmBillAnalysis::ShowReport() {
  if (periodChecked()) handTo<frmrptBillWiseCategoryAnalysis>("frmrptBillWiseCategoryAnalysis", chosenPeriod());
}

frmPeriodWiseBillAnalysisII::frmPeriodWiseBillAnalysisII() : PeriodRangeParamsForm(periodWiseSetupII(kCaption)) {
  setObjectName("frmPeriodWiseBillAnalysisII");
}

void frmPeriodWiseBillAnalysisII::ShowReport() {
  if (rangeChecked()) handTo<frmrptCategoryAnalysisII>("frmrptCategoryAnalysisII", chosenRange());
}

frmBillAnalysisII::frmBillAnalysisII() : OnePeriodParamsForm(categoryWiseSetupII(kCaption)) {
  setObjectName("frmBillAnalysisII");
}

void frmBillAnalysisII::ShowReport() {
  if (periodChecked()) handTo<frmrptBillWiseCategoryAnalysisII>("frmrptBillWiseCategoryAnalysisII", chosenPeriod());
}

frmProformaBillAnalysisII::frmProformaBillAnalysisII() : OnePeriodParamsForm(proformaCategorySetup()) {
  setObjectName("frmProformaBillAnalysisII");
}

void frmProformaBillAnalysisII::ShowReport() {
  if (!periodChecked()) return;
  const std::optional<QStringList> products = chosenProducts();
  if (!products) return;
  // A report window of its own for every request; the earlier ones stay as they are.
  const analysis::CategoryWiseParams c = chosenPeriod();
  auto* sheet = new frmrptProformaBillWiseCategoryAnalysisII();
  WindowRegistry::showChild(sheet);
  sheet->SetForm({c.category, c.unit, {}, c.from, c.to, c.period, *products});
}

frmPeriodwiseProformaAnalysis::frmPeriodwiseProformaAnalysis() : PeriodRangeParamsForm(proformaPeriodSetup()) {
  setObjectName("frmPeriodwiseProformaAnalysis");
}

void frmPeriodwiseProformaAnalysis::ShowReport() {
  if (!rangeChecked()) return;
  const std::optional<QStringList> products = chosenProducts();
  if (!products) return;
  const analysis::PeriodWiseParams r = chosenRange();
  handTo<frmrptPeriodwiseProformaAnalysis>(
      "frmrptPeriodwiseProformaAnalysis",
      analysis::ProformaPeriodParams{r.category, r.memberCode, r.memberName, r.unit, r.firstPeriod, r.lastPeriod, *products});
}

CIRC_REGISTER_WINDOW(frmPeriodWiseBillAnalysis);
CIRC_REGISTER_WINDOW(frmBillAnalysis);
CIRC_REGISTER_WINDOW(frmPeriodWiseBillAnalysisII);
CIRC_REGISTER_WINDOW(frmBillAnalysisII);
CIRC_REGISTER_WINDOW(frmProformaBillAnalysisII);
CIRC_REGISTER_WINDOW(frmPeriodwiseProformaAnalysis);

}  // namespace circ

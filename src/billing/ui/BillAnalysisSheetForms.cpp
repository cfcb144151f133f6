#include "billing/ui/BillAnalysisSheetForms.h"

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

analysis::SheetContext AnalysisSheetForm::context() const {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.ProductCode, ProductName(c.ProductCode), c.UnitCode, c.UserId, c.MasterDb};
}

void AnalysisSheetForm::showAndBuild() {
  show();
  raise();
  activateWindow();
  // Built at once, also while the parameter window's Show still holds the hourglass.
  ShowReport();
}

namespace {

MeasureSheetForm::Setup periodSetup(const QString& caption) {
  MeasureSheetForm::Setup s;
  s.caption = caption;
  s.buttons.show = QStringLiteral("Show - F5");
  s.buttons.print = QStringLiteral("Print - F7");
  s.buttons.exportText = QStringLiteral("Export- F11");
  s.buttons.close = QStringLiteral("Close- F9");
  return s;
}

// A sheet its parameter window alone builds: no Show (F5 builds again), no print.
MeasureSheetForm::Setup categorySetup(const QString& caption) {
  MeasureSheetForm::Setup s = periodSetup(caption);
  s.printable = false;
  s.showButton = false;
  return s;
}

// The proforma reports: their clicks do nothing, the export proposes the caption and tells
// its outcome.
MeasureSheetForm::Setup proformaSetup(MeasureSheetForm::Setup s) {
  s.printable = false;
  s.hidesColumns = false;
  s.exportName = MeasureSheetForm::ExportName::Caption;
  s.exportTellsResult = true;
  return s;
}

}  // namespace

frmrptCategoryAnalysis::frmrptCategoryAnalysis() : PeriodWiseSheet(periodSetup(kCaption)) {
  setObjectName("frmrptCategoryAnalysis");
}

void frmrptCategoryAnalysis::print(const ReportSheet& sheet, PrnReport& out) { analysis::printSheet(sheet, model(), out); }

frmrptBillWiseCategoryAnalysis::frmrptBillWiseCategoryAnalysis() : CategoryWiseSheet(categorySetup(kCaption)) {
  setObjectName("frmrptBillWiseCategoryAnalysis");
}

frmrptCategoryAnalysisII::frmrptCategoryAnalysisII()
    : PeriodWiseSheetII([] {
        MeasureSheetForm::Setup s = periodSetup(kCaption);
        s.exportName = ExportName::CaptionAndUnit;
        return s;
      }()) {
  setObjectName("frmrptCategoryAnalysisII");
}

void frmrptCategoryAnalysisII::print(const ReportSheet& sheet, PrnReport& out) {
  // Each page fills the 72 lines of the continuous stationery, whatever rows it holds.
  analysis::printSheet(sheet, model(), out, analysis::PageEnd::FullPage);
}

frmrptBillWiseCategoryAnalysisII::frmrptBillWiseCategoryAnalysisII()
    : CategoryWiseSheetII([] {
        MeasureSheetForm::Setup s = categorySetup(kCaption);
        s.exportName = ExportName::CaptionAndUnit;
        return s;
      }()) {
  setObjectName("frmrptBillWiseCategoryAnalysisII");
}

frmrptProformaBillWiseCategoryAnalysisII::frmrptProformaBillWiseCategoryAnalysisII()
    : CategoryProformaSheet(proformaSetup(categorySetup(kCaption))) {
  setObjectName("frmrptProformaBillWiseCategoryAnalysisII");
}

void frmrptProformaBillWiseCategoryAnalysisII::beforeBuild(analysis::ProformaCategoryParams& p) {
  p.unitName = p.unit.trimmed().isEmpty() ? QString() : UnitName(WorkingYear::current(), p.unit);
}

void frmrptProformaBillWiseCategoryAnalysisII::afterBuild(analysis::ProformaCategoryParams& p,
                                                          const analysis::ProformaSheet& m) {
  p.unit = m.unit;
}

frmrptPeriodwiseProformaAnalysis::frmrptPeriodwiseProformaAnalysis()
    : PeriodProformaSheet(proformaSetup(periodSetup(kCaption))) {
  setObjectName("frmrptPeriodwiseProformaAnalysis");
}

frmCategorywiseProformaAnalysis::frmCategorywiseProformaAnalysis()
    : OutstandingComparisonSheet([] {
        MeasureSheetForm::Setup s = proformaSetup(periodSetup(kCaption));
        // Its Print button prints nothing and F7 is not bound.
        s.printButton = true;
        return s;
      }()) {
  setObjectName("frmCategorywiseProformaAnalysis");
}

CIRC_REGISTER_WINDOW(frmrptCategoryAnalysis);
CIRC_REGISTER_WINDOW(frmrptBillWiseCategoryAnalysis);
CIRC_REGISTER_WINDOW(frmrptCategoryAnalysisII);
CIRC_REGISTER_WINDOW(frmrptBillWiseCategoryAnalysisII);
CIRC_REGISTER_WINDOW(frmrptProformaBillWiseCategoryAnalysisII);
CIRC_REGISTER_WINDOW(frmrptPeriodwiseProformaAnalysis);
CIRC_REGISTER_WINDOW(frmCategorywiseProformaAnalysis);

}  // namespace circ

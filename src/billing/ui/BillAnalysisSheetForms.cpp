#include "billing/ui/BillAnalysisSheetForms.h"

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

analysis::SheetContext BillAnalysisSheetForm::context() const {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.ProductCode, ProductName(c.ProductCode), c.UnitCode, c.UserId};
}

void BillAnalysisSheetForm::showAndBuild() {
  show();
  raise();
  activateWindow();
  // Built at once, also while the parameter window's Show still holds the hourglass.
  ShowReport();
}

void BillAnalysisSheetForm::build(ReportSheet& sheet) {
  model_ = read(Db::shared(), context());
  analysis::laySheet(sheet, model_);
}

void BillAnalysisSheetForm::layOutFrame(ReportSheet& sheet) {
  model_ = frame(context());
  analysis::laySheet(sheet, model_);
}

void BillAnalysisSheetForm::finish(ReportSheet& sheet) { analysis::finishSheet(sheet, model_); }

namespace {

MeasureSheetForm::Setup periodSetup() {
  MeasureSheetForm::Setup s;
  s.caption = frmrptCategoryAnalysis::kCaption;
  s.buttons.show = QStringLiteral("Show - F5");
  s.buttons.print = QStringLiteral("Print - F7");
  s.buttons.exportText = QStringLiteral("Export- F11");
  s.buttons.close = QStringLiteral("Close- F9");
  return s;
}

MeasureSheetForm::Setup categorySetup() {
  MeasureSheetForm::Setup s = periodSetup();
  s.caption = frmrptBillWiseCategoryAnalysis::kCaption;
  s.printable = false;
  s.showButton = false;
  return s;
}

}  // namespace

frmrptCategoryAnalysis::frmrptCategoryAnalysis() : PeriodWiseSheet(periodSetup()) {
  setObjectName("frmrptCategoryAnalysis");
}

void frmrptCategoryAnalysis::print(const ReportSheet& sheet, PrnReport& out) { analysis::printSheet(sheet, out); }

frmrptBillWiseCategoryAnalysis::frmrptBillWiseCategoryAnalysis() : CategoryWiseSheet(categorySetup()) {
  setObjectName("frmrptBillWiseCategoryAnalysis");
}

CIRC_REGISTER_WINDOW(frmrptCategoryAnalysis);
CIRC_REGISTER_WINDOW(frmrptBillWiseCategoryAnalysis);

}  // namespace circ

/*
 * Shows the slip copies of a single day in one sheet, with no date box to choose it. FormLoad
 * fixes the day, ShowReport reads its rows on a worker and writes them, and Print and Export work
 * on the sheet as it stands.
 */
#include "printorder/ui/frmrptSlipCopies.h"

#include <QGridLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/AgentCopyFigures.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/SlipCopies.h"
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

frmrptSlipCopies::frmrptSlipCopies() : ReportForm(QStringLiteral("Slip Copies"), printOrderButtons()) {
  setObjectName("frmrptSlipCopies");
  FBookPO = named(new ReportSheetView(this), "FBookPO");
  auto* grid = new QGridLayout(this);
  grid->addWidget(FBookPO, 0, 0);
  grid->addWidget(FrParams, 0, 1);
  grid->setColumnStretch(0, 1);
  resize(twips(12000), twips(8000));
}

void frmrptSlipCopies::FormLoad() {
  // The day is taken once, at loading, and every Show of this window uses it; it is not looked up
  // again while the window stays open.
  slipDate_ = NextOpenAmendmentDate(WorkingYear::current());
  layOutSlipCopies(FBookPO->sheet(), ctx().CurrentUnitName);
}

void frmrptSlipCopies::ShowReport() {
  layOutSlipCopies(FBookPO->sheet(), ctx().CurrentUnitName);
  // Read on a worker (the slips count only rows with use flag 0); written here once read.
  buildAndLay([day = slipDate_, year = WorkingYear::current()](Db& db) { return computeSlipCopies(db, day, year); },
              [this](const std::vector<SlipCopiesRow>& rows) {
                // The rows belong to slipDate_, but the date handed to the sheet is today's.
                fillSlipCopies(FBookPO->sheet(), rows, today());
              });
}

// The counter is read from the sheet itself, not kept in a field, so it fits after a bare layout
// as well as after a Show.
int frmrptSlipCopies::rowCounter() const { return FBookPO->sheet().lastUsedRow(); }

void frmrptSlipCopies::PrintReport() {
  printSheet(FBookPO->sheet(), slipCopiesPrintout(FBookPO->sheet(), rowCounter()));
}

void frmrptSlipCopies::ExportReport() {
  // This report exports even before a Show: the titles and the header row alone.
  SheetExport(FBookPO->sheet(), {printOrderExportName(ctx().UnitCode, today(), {}), 4, rowCounter(), -1});
}

CIRC_REGISTER_WINDOW(frmrptSlipCopies);

}  // namespace circ

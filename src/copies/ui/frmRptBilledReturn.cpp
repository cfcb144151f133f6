/*
 * Adds an agent filter to the shared return report form and supplies the writer that fills the
 * billed sheet. The base form provides the dates and the promoter code; this class puts the agent
 * boxes in the next row and answers F1 there with an agent list. When a report is wanted,
 * sheetWriter freezes the filter, reads the lines and values them at the rates it is handed.
 */
#include "copies/ui/frmRptBilledReturn.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/core/CategoryLookups.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/ReturnReports.h"
#include "copies/core/ReturnStore.h"

namespace circ {

frmRptBilledReturn::frmRptBilledReturn() : ReturnReportForm(QStringLiteral(" Returns - BILLED"), "Billed Return Report") {
  setObjectName("frmRptBilledReturn");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  params->addWidget(new QLabel("Agent", this), 2, 0);
  params->addWidget(TxAgentCode, 2, 1);
  params->addWidget(TxAgentName, 2, 2, 1, 2);
}

ReturnReportForm::SheetWriter frmRptBilledReturn::sheetWriter() {
  // Filter and year are captured by value, so the writer touches no widget and later typing cannot
  // change a report already asked for.
  return [f = BilledReturnFilter{DtFrom->date(), DTTo->date(), TxPromoterCode->text(), TxAgentCode->text()},
          year = WorkingYear::current()](Db& db, ReportSheet& sheet, const ReturnRates& rates) {
    return fillBilledReturns(sheet, billedReturnLines(db, f, year), rates);
  };
}

void frmRptBilledReturn::codeLookup() {
  frmListView::ShowForm(productPromoterLookup(WorkingYear::current(), ctx().UnitCode));
  takeLookedUpCode();
}

bool frmRptBilledReturn::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxAgentCode || e->key() != Qt::Key_F1) return false;
  frmListView::ShowForm(returnAgentsLookup(WorkingYear::current(), TxAgentCode->text(), false));
  TxAgentCode->setText(ctx().LookupResult1);
  TxAgentName->setText(ctx().LookupResult2);
  // The results are shared through ctx(), so they are emptied once read; otherwise a later lookup
  // could pick up this agent.
  for (int i = 1; i <= 3; ++i) ctx().lookupResult(i).clear();
  return true;
}

CIRC_REGISTER_WINDOW(frmRptBilledReturn);

}  // namespace circ

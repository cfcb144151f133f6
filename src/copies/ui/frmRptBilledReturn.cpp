#include "copies/ui/frmRptBilledReturn.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/ReturnReports.h"
#include "copies/core/ReturnStore.h"

namespace circ {

namespace {
ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.show = "Show";
  b.exportText = "Export";
  b.close = "Close";
  b.functionKeys = false;
  return b;
}
}  // namespace

frmRptBilledReturn::frmRptBilledReturn() : ReportForm(QStringLiteral(" Returns - BILLED"), buttons()) {
  setObjectName("frmRptBilledReturn");
  CmPrint->hide();
  DtFrom = named(new QDateEdit(today(), this), "DtFrom");
  DTTo = named(new QDateEdit(today(), this), "DTTo");
  for (QDateEdit* d : {DtFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  TxPromoterName = named(new QLineEdit(this), "TxPromoterName");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  params->addWidget(new QLabel("From", this), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("To", this), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(new QLabel("Promoter", this), 1, 0);
  params->addWidget(TxPromoterCode, 1, 1);
  params->addWidget(TxPromoterName, 1, 2, 1, 2);
  params->addWidget(new QLabel("Agent", this), 2, 0);
  params->addWidget(TxAgentCode, 2, 1);
  params->addWidget(TxAgentName, 2, 2, 1, 2);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  selectAllOnFocus(TxPromoterCode);
  selectAllOnFocus(TxPromoterName);
  connect(TxPromoterCode, &QLineEdit::textEdited, TxPromoterName, &QLineEdit::clear);
  resize(900, 560);
  SetSheet();
}

void frmRptBilledReturn::SetSheet() {
  billedReturnLayout().apply(FBook->sheet(), standardTitles("Billed Return Report"));
}

void frmRptBilledReturn::ShowReport() {
  ReportSheet& sheet = FBook->sheet();
  const ReportLayout& layout = billedReturnLayout();
  const ReturnRates rates = productReturnRates(Db::shared());
  lastRow_ = 4;
  layout.clearBody(sheet);
  if (DtFrom->date() > DTTo->date()) {
    info("From Date must be Less Than To Date.  ");
    DtFrom->setFocus();
    return;
  }
  layout.setTitle(sheet, billedReturnTitle(DtFrom->date(), DTTo->date(), TxPromoterName->text()));
  const QList<ReturnReportLine> lines =
      billedReturnLines(Db::shared(), {DtFrom->date(), DTTo->date(), TxPromoterCode->text(), TxAgentCode->text()});
  if (lines.isEmpty()) {
    info("No Returns Found.   ");
    return;
  }
  lastRow_ = fillBilledReturns(sheet, lines, rates);
}

void frmRptBilledReturn::ExportReport() {
  SheetExport(FBook->sheet(),
              {windowTitle() + " " + ctx().UnitCode + " " + shortDate(DtFrom->date()), 4, lastRow_});
}

void frmRptBilledReturn::promoterLookup() {
  LookupRequest r;
  r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(ctx().FinDb, "fieldpromoter") +
          " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name";
  r.params = {ctx().UnitCode, ctx().ProductCode};
  r.displayFields = 2;
  r.title = "Field Promoter";
  r.formWidth = 4000;
  r.columns = {{0, "Promoter Code"}, {4000, "Promoter Name"}};
  frmListView::ShowForm(r);
  TxPromoterCode->setText(ctx().LookupResult1);
  TxPromoterName->setText("  " + ctx().LookupResult2);
  ctx().LookupResult1.clear();
  ctx().LookupResult2.clear();
}

void frmRptBilledReturn::agentLookup() {
  frmListView::ShowForm(returnAgentsLookup(TxAgentCode->text(), false));
  TxAgentCode->setText(ctx().LookupResult1);
  TxAgentName->setText(ctx().LookupResult2);
  for (int i = 1; i <= 3; ++i) ctx().lookupResult(i).clear();
}

bool frmRptBilledReturn::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_F1) {
    if (receiver == TxPromoterCode) promoterLookup();
    else if (receiver == TxAgentCode) agentLookup();
    else return false;
    return true;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == DtFrom) DTTo->setFocus();
  else if (receiver == DTTo) TxPromoterCode->setFocus();
  else if (receiver == TxPromoterCode) CmShow->setFocus();
  else return false;
  return true;
}

CIRC_REGISTER_WINDOW(frmRptBilledReturn);

}  // namespace circ

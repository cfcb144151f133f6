/*
 * Runs the post-dated cheque report for two windows that share one Show. Show lays out the sheet,
 * asks the virtual fillChoice for unit, products and pay mode, adds the common filters and hands a
 * copy of the parameters to the builder. The older_ flag is fixed at construction and goes to
 * layout, query and printout alike, so the three agree. The unit of the last accepted Show is kept
 * for the double click.
 */
#include "reports/ui/PdcReportForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

PdcReportForm::PdcReportForm(bool older, const Options& o)
    : ReceiptReportForm("Post Dated Cheque Report", o), older_(older) {
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  const int r = nextRow();
  params->addWidget(new QLabel("Code", this), r, 0);
  params->addWidget(TxAgentCode, r, 1);
  params->addWidget(TxAgentName, r, 2, 1, 2);
  selectAllOnFocus(TxAgentName);
  // textEdited fires for typing only, not for setText. A typed code drops the old name, while a
  // code set by the program leaves the name alone.
  connect(TxAgentCode, &QLineEdit::textEdited, TxAgentName, &QLineEdit::clear);
  setEnterMove(TxAgentCode, DtFrom);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
}

bool PdcReportForm::fillChoice(PdcReportParams& p) {
  // A null list skips the product check: the working product is used instead of ticks.
  if (!checkChoice(nullptr)) return false;
  p.unit = ctx().UnitCode;
  p.products = {ctx().ProductCode};
  return true;
}

QString PdcReportForm::unitTitle() const { return ctx().CurrentUnitName; }

void PdcReportForm::setSheet() {
  setPdcReportSheet(FBook->sheet(), older_, ProductName(ctx().ProductCode), unitTitle());
}

void PdcReportForm::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  setSheet();
  PdcReportParams p;
  if (!fillChoice(p)) return;
  p.older = older_;
  p.from = DtFrom->date();
  p.to = DtTo->date();
  p.agentCode = TxAgentCode->text();
  p.product = ctx().ProductCode;
  p.secondView = ctx().UserTypeFlag;
  p.year = WorkingYear::current();
  // Kept only once the choice has passed. It is empty for a report over all units; drillDown then
  // finds it different from the working unit and opens nothing for users without the second view.
  shownUnit_ = p.unit;
  s.setActiveCell(s.rowCount(), s.columnCount());
  buildRows([p](Db& db, ReportSheet& copy) { return buildPdcReport(db, copy, p); },
            [this] {
              ReportSheet& built = FBook->sheet();
              built.setActiveCell(built.rowCount(), built.columnCount());
            });
}

void PdcReportForm::PrintReport() { printPdcReport(FBook->sheet(), older_); }

void PdcReportForm::drillDown(int row) {
  if (hourglassShown()) return;
  const QString listed = FBook->sheet().text(row, PdcCol::ReceiptNo);
  if (ctx().UserTypeFlag) {
    // A second-view user's receipt window finds receipts by their own second number, which is
    // no cheque's: it gets the receipt the cheque became, or does not open.
    const QString receipt =
        receiptOfCheque(Db::shared(), WorkingYear::current(), ctx().UnitCode, listed, !older_).secondNo;
    if (!receipt.isEmpty()) EntryForm::showRecord("frmCircReceipt", receipt);
    return;
  }
  // Other users' window finds the working unit's receipts by their voucher code.
  if (shownUnit_ != ctx().UnitCode) return;
  const QString receipt = receiptOfCheque(Db::shared(), WorkingYear::current(), shownUnit_, listed, false).voucher;
  if (!receipt.isEmpty()) EntryForm::showRecord("frmCircReceipt", receipt);
}

// ---- the report of chosen products

frmrptPDCII::frmrptPDCII()
    : PdcReportForm(false, {.crossAllSwitch = false, .fromLabel = "From Date", .toLabel = "To Date"}) {
  setObjectName("frmrptPDCII");
  Unit = addUnitBoxes(&TxUnitCode, &TxUnitName);
  CbMode = named(new QComboBox(this), "CbMode");
  CbMode->addItems({"Cash", "Cheque", "DD"});
  // Opens without a mode: index -1 makes currentText() empty, and fillChoice passes that on.
  CbMode->setCurrentIndex(-1);
  const int r = nextRow();
  params->addWidget(new QLabel("Mode", this), r, 0);
  params->addWidget(CbMode, r, 1);
  Agent = new AgentPicker(TxAgentCode, TxAgentName, {.unit = [this] { return TxUnitCode->text(); }});
  setEnterMove(TxUnitCode, CmShow);
  // Called here and not in the base constructor, where the virtual unitTitle would still resolve
  // to the base version and the unit boxes would not exist.
  setSheet();
}

bool frmrptPDCII::fillChoice(PdcReportParams& p) {
  // Fills the products from the ticks and checks the dates; the unit is asked for only after both
  // have passed.
  if (!checkChoice(&p.products)) return false;
  const std::optional<QString> unit = Unit->reportUnit(true);
  if (!unit) return false;
  p.unit = *unit;
  p.payMode = CbMode->currentText();
  return true;
}

QString frmrptPDCII::unitTitle() const { return TxUnitName ? TxUnitName->text() : QString(); }

QString frmrptPDCII::exportUnit() const { return TxUnitCode->text(); }

// A list choice cannot be emptied by typing, so Delete takes the mode back to none. True marks the
// key as handled; other keys go on as usual.
bool frmrptPDCII::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == CbMode && e->key() == Qt::Key_Delete) {
    CbMode->setCurrentIndex(-1);
    return true;
  }
  return false;
}

// ---- the older report of the working product

frmrptPDC::frmrptPDC()
    : PdcReportForm(true, {.products = false, .fromLabel = "From Date", .toLabel = "To Date"}) {
  setObjectName("frmrptPDC");
  Agent = new AgentPicker(TxAgentCode, TxAgentName);
  setSheet();
}

CIRC_REGISTER_WINDOW(frmrptPDCII);
CIRC_REGISTER_WINDOW(frmrptPDC);

}  // namespace circ

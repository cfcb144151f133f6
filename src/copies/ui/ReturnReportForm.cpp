/*
 * Lays out the return report window and runs its report from the chosen dates to the filled sheet.
 * Show prepares title and body here, then passes the subclass's writer to `buildSheet`, whose
 * second function receives the last row written. `lastRow_` links the two actions: 4 means the
 * sheet has no body rows, and Export hands that number on with the sheet.
 */
#include "copies/ui/ReturnReportForm.h"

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
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "copies/core/ReturnReports.h"
#include "common/ui/WorkingTitles.h"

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

ReturnReportForm::ReturnReportForm(const QString& caption, const QString& reportTitle)
    : ReportForm(caption, buttons()), reportTitle_(reportTitle) {
  // This report has no printing: `PrintReport` is empty, so its button is hidden.
  CmPrint->hide();
  DtFrom = named(new DateBox(today(), this), "DtFrom");
  DTTo = named(new DateBox(today(), this), "DTTo");
  for (QDateEdit* d : {DtFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  TxPromoterName = named(new QLineEdit(this), "TxPromoterName");
  params->addWidget(new QLabel("From", this), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("To", this), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(new QLabel("Promoter", this), 1, 0);
  params->addWidget(TxPromoterCode, 1, 1);
  params->addWidget(TxPromoterName, 1, 2, 1, 2);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  selectAllOnFocus(TxPromoterCode);
  selectAllOnFocus(TxPromoterName);
  // A name belongs to one code, so any change of the code empties it; a name must therefore be set
  // after its code.
  connect(TxPromoterCode, &QLineEdit::textChanged, TxPromoterName, &QLineEdit::clear);
  resize(900, 560);
  returnReportLayout().apply(FBook->sheet(), workingTitles(reportTitle_));
}

void ReturnReportForm::ShowReport() {
  ReportSheet& sheet = FBook->sheet();
  const ReportLayout& layout = returnReportLayout();
  // Reset before the dates are checked, so that after a refused range the export does not count
  // rows of the report shown earlier.
  lastRow_ = 4;
  layout.clearBody(sheet);
  if (DtFrom->date() > DTTo->date()) {
    info("From Date must be Less Than To Date.  ");
    DtFrom->setFocus();
    return;
  }
  layout.setTitle(sheet, returnReportTitle(reportTitle_, DtFrom->date(), DTTo->date(), TxPromoterName->text()));
  // Read and written on a worker into a copy of the sheet laid out here.
  buildSheet(
      sheet,
      [write = sheetWriter(), year = WorkingYear::current()](Db& db, ReportSheet& copy) {
        // The rates are read here, on the same connection and before the rows are written, for the
        // year captured when Show was pressed.
        return write(db, copy, productReturnRates(db, year));
      },
      [this](int last) {
        lastRow_ = last;
        if (lastRow_ <= 4) info("No Returns Found.   ");
      });
}

void ReturnReportForm::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + ctx().UnitCode + " " + shortDate(DtFrom->date()), 4, lastRow_});
}

void ReturnReportForm::takeLookedUpCode() {
  // The code goes first: setting it fires textChanged, which clears the name box, and a name set
  // earlier would be lost.
  TxPromoterCode->setText(ctx().LookupResult1);
  TxPromoterName->setText("  " + ctx().LookupResult2);
  // The results live in the shared context, so they are emptied once taken and cannot be mistaken
  // for those of a later lookup.
  ctx().LookupResult1.clear();
  ctx().LookupResult2.clear();
}

bool ReturnReportForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxPromoterCode && e->key() == Qt::Key_F1) {
    codeLookup();
    return true;
  }
  // The subclass sees the key before the Enter handling below, so its own controls can take Enter
  // for themselves.
  if (onOtherKey(e, receiver)) return true;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // Enter walks From, To, promoter code, Show; on any other control it is not consumed.
  if (receiver == DtFrom) DTTo->setFocus();
  else if (receiver == DTTo) TxPromoterCode->setFocus();
  else if (receiver == TxPromoterCode) CmShow->setFocus();
  else return false;
  return true;
}

}  // namespace circ

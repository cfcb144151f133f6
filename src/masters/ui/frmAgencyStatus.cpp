/*
 * Lists agencies started or dropped in a date range on a report sheet. ShowReport() lays out the
 * empty sheet, has the rows read through buildAndLay() and fills them in when they arrive;
 * printing and exporting then work from that sheet without reading again. lastRow_ links the two
 * halves: the fill sets it and the export uses it as its last row.
 */
#include "masters/ui/frmAgencyStatus.h"

#include <QComboBox>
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
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/AgencyStatus.h"

namespace circ {

namespace {
ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.exportText = "Export- F11";
  b.close = "Close- F9";
  b.functionKeys = false;  // the keys on the captions are labels only
  return b;
}
}  // namespace

frmAgencyStatus::frmAgencyStatus() : ReportForm(QStringLiteral("Agency Status"), buttons()) {
  setObjectName("frmAgencyStatus");
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  CbStatus = named(new QComboBox(this), "CbStatus");
  CbStatus->addItems({"Agency Started", "Agency Dropped"});
  // No status is preselected. Until one is chosen, ShowReport() lays out the empty sheet and reads
  // nothing.
  CbStatus->setCurrentIndex(-1);
  DtFrom = named(new DateBox(today(), this), "DtFrom");
  DtTo = named(new DateBox(today(), this), "DtTo");
  for (QDateEdit* d : {DtFrom, DtTo}) d->setDisplayFormat("dd/MM/yyyy");
  params->addWidget(new QLabel("Unit", this), 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  params->addWidget(CbStatus, 1, 1);
  params->addWidget(new QLabel("From Date", this), 2, 0);
  params->addWidget(DtFrom, 2, 1);
  params->addWidget(new QLabel("To Date", this), 2, 2);
  params->addWidget(DtTo, 2, 3);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  selectAllOnFocus(TxUnitCode);
  resize(900, 560);
  // Needs FBook, the unit name box and the status box, so it comes after they are built.
  SetSheet();
}

// Puts lastRow_ back to its starting value along with the layout. If a reading then fails, the
// export does not use the row count of an earlier list.
void frmAgencyStatus::SetSheet() {
  layOutAgencyStatus(FBook->sheet(), ctx().ProductCode, TxUnitName->text(), CbStatus->currentIndex() == 0);
  lastRow_ = 4;
}

void frmAgencyStatus::ShowReport() {
  SetSheet();
  if (CbStatus->currentIndex() < 0) return;
  const AgencyStatusKind kind = CbStatus->currentIndex() == 0 ? AgencyStatusKind::Started : AgencyStatusKind::Dropped;
  // Taken once and copied into both steps below, so the rows read and the text laid with them
  // agree even if the dates are changed while the reading runs.
  const QDate from = DtFrom->date(), to = DtTo->date();
  // Read on a worker; written here once read.
  buildAndLay([unit = TxUnitCode->text(), kind, from, to, year = WorkingYear::current(),
               session = WorkSession::current()](Db& db) { return agencyStatus(db, unit, kind, from, to, year, session); },
              [this, kind, from, to](const QList<AgencyStatusRow>& rows) {
                // The fill returns the last row it used, which ExportReport() needs.
                lastRow_ = fillAgencyStatus(FBook->sheet(), kind, from, to, rows);
              });
}

void frmAgencyStatus::PrintReport() { printSheet(FBook->sheet(), agencyStatusPrintout(FBook->sheet())); }

void frmAgencyStatus::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + TxUnitCode->text() + " " + shortDate(DtFrom->date()), 4, lastRow_});
}

// Returns true for a key it has dealt with and false for one that should take its normal course.
bool frmAgencyStatus::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (receiver == TxUnitCode && e->key() == Qt::Key_F1) {
    // The lookup hands its choice back through the shared context: the first result is the unit's
    // code, the second its name.
    frmListView::ShowForm(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
    TxUnitCode->setText(ctx().LookupResult1);
    TxUnitName->setText(ctx().LookupResult2);
    // Emptied after use, so that the next window to read the lookup results does not find this
    // unit in them.
    ctx().LookupResult1.clear();
    ctx().LookupResult2.clear();
    return true;
  }
  // Ctrl+Delete empties code and name together; a plain Delete still edits the text in the box.
  if (receiver == TxUnitCode && e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
    TxUnitCode->clear();
    TxUnitName->clear();
    return true;
  }
  if (!enter) return false;
  // Enter goes from the unit to the Show button, and from From to To and back to the unit.
  // Elsewhere it is not taken, so a focused button or list keeps its own handling.
  if (receiver == TxUnitCode) CmShow->setFocus();
  else if (receiver == DtFrom) DtTo->setFocus();
  else if (receiver == DtTo) TxUnitCode->setFocus();
  else return false;
  return true;
}

CIRC_REGISTER_WINDOW(frmAgencyStatus);

}  // namespace circ

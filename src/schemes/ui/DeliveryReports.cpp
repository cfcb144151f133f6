#include "schemes/ui/DeliveryReports.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/HomeDeliveryReports.h"
#include "schemes/ui/frmSolvanti.h"

namespace circ {

namespace {

QDateEdit* dateBox(const char* name) {
  auto* d = named(new DateBox(today()), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

// The report unit's name, the working unit's when none is given.
QString unitTitle(const QString& unit) {
  return UnitName(WorkingYear::current(), unit.isEmpty() ? ctx().UnitCode : unit);
}

}  // namespace

DeliveryReportForm::DeliveryReportForm(const QString& caption) : ReportForm(caption, Buttons::exportCloseCaptions()) {
  DtFrom = dateBox("DtFrom");
  DtTo = dateBox("DtTo");
  params->addWidget(new QLabel("From Date"), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("To Date"), 1, 0);
  params->addWidget(DtTo, 1, 1);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* grid = new QGridLayout(this);
  grid->addWidget(FBook, 0, 0);
  grid->addWidget(FrParams, 0, 1);
  grid->setColumnStretch(0, 1);
  setEnterMove(DtFrom, DtTo);
  setEnterMove(DtTo, CmShow);
}

int DeliveryReportForm::rowCounter() const { return deliveryLastRow(FBook->sheet()); }

void DeliveryReportForm::PrintReport() { printSheet(FBook->sheet(), deliveryPrintout(FBook->sheet())); }

void DeliveryReportForm::ExportReport() {
  const QString unit = reportUnit().isEmpty() ? ctx().UnitCode : reportUnit();
  SheetExport(FBook->sheet(), {windowTitle() + " " + unit + " " + DtFrom->date().toString("dd-MMM-yyyy"), 4,
                               rowCounter(), 4});
}

// ---- detail

frmrptMISYQDet::frmrptMISYQDet() : DeliveryReportForm("MIS Solvanti Details") {
  setObjectName("frmrptMISYQDet");
  TxUnitCode = named(new QLineEdit(ctx().UnitCode), "TxUnitCode");
  TxUnitName = named(new QLineEdit, "TxUnitName");
  TxUnitName->setReadOnly(true);
  params->addWidget(new QLabel("Unit"), 2, 0);
  params->addWidget(TxUnitCode, 2, 1);
  params->addWidget(TxUnitName, 3, 1);
  selectAllOnFocus(TxUnitCode);
  setEnterMove(TxUnitCode, CmShow);
  connect(TxUnitCode, &QLineEdit::textChanged, TxUnitName, &QLineEdit::clear);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int) { drillDown(r); });
  shownUnit_ = ctx().UnitCode;
}

void frmrptMISYQDet::FormLoad() {
  if (TxUnitName->text().isEmpty()) TxUnitName->setText(UnitName(WorkingYear::current(), TxUnitCode->text()));
  layOutDeliveryDeals(FBook->sheet(), ctx().ProductCode, unitTitle(TxUnitCode->text()));
}

QString frmrptMISYQDet::reportUnit() const { return shownUnit_; }

void frmrptMISYQDet::ShowReport() {
  shownUnit_ = TxUnitCode->text();
  ReportSheet& s = FBook->sheet();
  if (DtFrom->date() > DtTo->date()) {
    layOutDeliveryDeals(s, ctx().ProductCode, unitTitle(shownUnit_));
    info(kDeliveryDatesMessage);
    DtTo->setFocus();
    return;
  }
  const QDate from = DtFrom->date(), to = DtTo->date();
  // Read on a worker; written here once read.
  buildAndLay([unit = shownUnit_, from, to,
               year = WorkingYear::current()](Db& db) { return deliveryDealRows(db, unit, from, to, year); },
              [this, from, to](const QList<DeliveryDealRow>& rows) {
                writeDeliveryDeals(FBook->sheet(), ctx().ProductCode, unitTitle(shownUnit_), from, to, rows);
              });
}

void frmrptMISYQDet::SetValues(const QString& unit, const QDate& from, const QDate& to) {
  auto* w = qobject_cast<frmrptMISYQDet*>(WindowRegistry::open("frmrptMISYQDet"));
  if (!w) return;
  w->TxUnitCode->setText(unit);
  w->TxUnitName->setText(UnitName(WorkingYear::current(), unit));
  w->DtFrom->setDate(from);
  w->DtTo->setDate(to);
  w->CmShow_Click();
}

void frmrptMISYQDet::drillDown(int row) {
  const ReportSheet& s = FBook->sheet();
  if (row < 5 || s.text(row, DeliveryCol::Name).isEmpty()) return;
  frmSolvanti::GetValues(s.text(row, DeliveryCol::DealSerial), shownUnit_);
  if (auto* w = qobject_cast<frmSolvanti*>(WindowRegistry::open("frmSolvanti"))) {
    w->CmCancel_Click();
    w->raise();
  }
}

bool frmrptMISYQDet::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxUnitCode) return false;
  if (e->key() == Qt::Key_F1) {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    frmListView::ShowForm(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
    TxUnitCode->setText(c.LookupResult1);
    TxUnitName->setText(c.LookupResult2);
    c.clearLookupResults();
    return true;
  }
  if (e->key() == Qt::Key_Delete) {
    TxUnitCode->clear();
    TxUnitName->clear();
    return true;
  }
  return false;
}

// ---- summary

frmrptMISYQDetSummary::frmrptMISYQDetSummary() : DeliveryReportForm("MIS Solvanti -Summary") {
  setObjectName("frmrptMISYQDetSummary");
  unit_ = ctx().UnitCode;
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int c) { drillDown(r, c); });
}

void frmrptMISYQDetSummary::FormLoad() { layOutDeliveryUnits(FBook->sheet(), ctx().ProductCode, unitTitle(unit_)); }

void frmrptMISYQDetSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  if (DtFrom->date() > DtTo->date()) {
    layOutDeliveryUnits(s, ctx().ProductCode, unitTitle(unit_));
    info(kDeliveryDatesMessage);
    DtTo->setFocus();
    return;
  }
  const QDate from = DtFrom->date(), to = DtTo->date();
  // Read on a worker; written here once read.
  buildAndLay([from, to, year = WorkingYear::current()](Db& db) { return deliveryUnitRows(db, from, to, year); },
              [this, from, to](const QList<DeliveryUnitRow>& rows) {
                writeDeliveryUnits(FBook->sheet(), ctx().ProductCode, unitTitle(unit_), from, to, rows);
              });
}

void frmrptMISYQDetSummary::SetValues(const QString&, const QString& unit, const QDate& from, const QDate& to,
                                      const QString&, const QString&) {
  DtFrom->setDate(from);
  DtTo->setDate(to);
  unit_ = unit.isEmpty() ? ctx().UnitCode : unit;
  CmShow_Click();
}

void frmrptMISYQDetSummary::drillDown(int row, int column) {
  const ReportSheet& s = FBook->sheet();
  if (column != DeliveryCol::Name || row < 5) return;
  const QString name = s.text(row, DeliveryCol::Name);
  if (name.isEmpty() || name == QLatin1String("Total")) return;
  if (!askYesNo("Are you sure you want to Drill Down For Details of " + name + " ?")) return;
  frmrptMISYQDet::SetValues(s.text(row, DeliveryCol::UnitCode), DtFrom->date(), DtTo->date());
}

CIRC_REGISTER_WINDOW(frmrptMISYQDet);
CIRC_REGISTER_WINDOW(frmrptMISYQDetSummary);

}  // namespace circ

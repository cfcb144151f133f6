/*
 * Builds two sheets for one day, the despatch list above and the print order below, from a single
 * reading. The option buttons decide the grouping, the route box narrows it to one group picked by
 * lookup, and ShowReport gathers both into the options for the worker. CbReport has no part in the
 * reading; it only decides which of the two sheets Print and Export take. despatchRow_ ties the
 * steps together: a layout resets it, a filled report moves it on, and printing the despatch list
 * changes it again.
 */
#include "printorder/ui/frmrptPrintOrderSpeed.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/AgentRecord.h"
#include "printorder/core/PrintOrderSheets.h"
#include "printorder/ui/PrintOrderRangeForm.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {

bool eveningPaper() { return ctx().ProductCode == kEveningPaper; }

}  // namespace

frmrptPrintOrderSpeed::frmrptPrintOrderSpeed() : ReportForm(QStringLiteral("Print Order Report"), printOrderButtons()) {
  setObjectName("frmrptPrintOrderSpeed");
  DtFrom = named(new DateBox, "DtFrom");
  DtFrom->setDisplayFormat("dd-MMM-yyyy");
  DtFrom->setCalendarPopup(true);
  CbReport = named(new QComboBox, "CbReport");
  OptPromoter = named(new QRadioButton("Promoter"), "OptPromoter");
  OptArea = named(new QRadioButton("Area Group"), "OptArea");
  OptVehicle = named(new QRadioButton("Vehicle"), "OptVehicle");
  // The button group makes the three options exclude each other. None is checked at opening, which
  // grouping() reads as Edition, in line with the first caption of LbRoute.
  auto* options = new QButtonGroup(this);
  for (QRadioButton* o : {OptPromoter, OptArea, OptVehicle}) {
    options->addButton(o);
    connect(o, &QRadioButton::clicked, this, &frmrptPrintOrderSpeed::optionChosen);
  }
  LbRoute = named(new QLabel("Edition"), "LbRoute");
  TxRoute = named(new QLineEdit, "TxRoute");
  selectAllOnFocus(TxRoute);
  ChStall = named(new QCheckBox("Stalls"), "ChStall");

  params->addWidget(new QLabel("Date"), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("Report"), 0, 2);
  params->addWidget(CbReport, 0, 3);
  params->addWidget(OptPromoter, 1, 1);
  params->addWidget(OptArea, 1, 2);
  params->addWidget(OptVehicle, 1, 3);
  params->addWidget(LbRoute, 2, 0);
  params->addWidget(TxRoute, 2, 1, 1, 3);
  params->addWidget(ChStall, 3, 1);

  FBook = named(new ReportSheetView(this), "FBook");
  FBookPO = named(new ReportSheetView(this), "FBookPO");
  auto* grid = new QGridLayout(this);
  grid->addWidget(FBook, 0, 0, 1, 2);
  grid->addWidget(FBookPO, 1, 0);
  grid->addWidget(FrParams, 1, 1);
  grid->setRowStretch(0, 3);
  grid->setRowStretch(1, 2);
  resize(twips(15000), twips(9500));
}

void frmrptPrintOrderSpeed::FormLoad() {
  // The date comes before layOut, which puts it into the despatch title.
  DtFrom->setDate(today());
  CbReport->addItems({"Despatch", "Print Order"});
  CbReport->setCurrentIndex(0);
  layOut();
}

// Both sheets are laid out afresh together, and the row counter returns to the header row so that
// it no longer points into an earlier report.
void frmrptPrintOrderSpeed::layOut() {
  layOutDespatch(FBook->sheet(), workingTitleNames(), despatchTitle(DtFrom->date(), {}));
  layOutPrintOrder(FBookPO->sheet(), eveningPaper());
  despatchRow_ = despatchLayout().headerRow();
}

// At most one option is checked, so the order of the tests does not matter; with none checked the
// grouping is by edition.
PrintOrderGrouping frmrptPrintOrderSpeed::grouping() const {
  if (OptVehicle->isChecked()) return PrintOrderGrouping::Vehicle;
  if (OptArea->isChecked()) return PrintOrderGrouping::AreaGroup;
  if (OptPromoter->isChecked()) return PrintOrderGrouping::Promoter;
  return PrintOrderGrouping::Edition;
}

// A code picked under one grouping means nothing under another, so the name and the code are
// dropped together. A click on the option already chosen drops them too.
void frmrptPrintOrderSpeed::optionChosen() {
  TxRoute->clear();
  routeCode_.clear();
  LbRoute->setText(routeBoxLabel(grouping()));
}

// The lookup answers through two fields of the shared context. They are emptied before the call,
// so that a lookup which sets nothing clears the route instead of taking an older answer, and
// emptied afterwards so that the next reader does not find this one.
void frmrptPrintOrderSpeed::pickGroup() {
  WorkingContext& c = ctx();
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  try {
    frmListView::ShowForm(printOrderGroupLookup(WorkingYear::current(), grouping()));
  } catch (const DbError& err) {
    info(err.text());
  }
  routeCode_ = c.LookupResult1;
  TxRoute->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

bool frmrptPrintOrderSpeed::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // The key may reach the date box itself or a widget inside it, such as its editor, so children
  // are accepted as well.
  if (receiver == DtFrom || DtFrom->isAncestorOf(receiver)) {
    if (!enter) return false;
    TxRoute->setFocus();
    return true;
  }
  if (receiver != TxRoute) return false;
  switch (e->key()) {
    case Qt::Key_F1: pickGroup(); return true;
    // Delete empties the whole box, not one character. routeCode_ stays as it was, but ShowReport
    // ignores it while the box is empty: pick a group, press Delete, press Show, and the report
    // covers all groups.
    case Qt::Key_Delete: TxRoute->clear(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: CmShow->setFocus(); return true;
    default: return false;
  }
}

void frmrptPrintOrderSpeed::ShowReport() {
  layOut();
  PrintOrderOptions o;
  o.day = DtFrom->date();
  o.grouping = grouping();
  o.stallsOnly = ChStall->isChecked();
  const QString groupName = TxRoute->text();
  // The filter holds while the box holds a name; a name typed by hand keeps the last code.
  if (!groupName.isEmpty()) o.groupCode = routeCode_;
  o.year = WorkingYear::current();
  o.session = WorkSession::current();
  // Read on a worker; the holiday's message and the sheets follow here once it has ended.
  buildAndLay([o](Db& db) { return computePrintOrder(db, o); },
              [this, groupName](const PrintOrder& report) {
                // On a holiday both sheets stay as layOut left them, with headings but no rows,
                // and despatchRow_ stays at the header row.
                if (report.holiday) {
                  info(QStringLiteral("The Selected Date is a Holiday.   "));
                  return;
                }
                despatchRow_ = fillPrintOrderSheets(FBook->sheet(), FBookPO->sheet(), report, groupName);
              });
}

void frmrptPrintOrderSpeed::PrintReport() {
  // Printing goes ahead for the evening paper alone; under another working product both sheets can
  // still be shown and exported.
  if (!eveningPaper()) {
    critical(QStringLiteral("This Feature is Currently Blocked."));
    return;
  }
  if (CbReport->currentIndex() == 0) {
    // The walk leaves the row counter at the first row it did not print.
    despatchRow_ = printSheet(FBook->sheet(), despatchPrintout(FBook->sheet())).stopRow;
  } else {
    // This printout is given the despatch sheet as well, which the same Show has filled.
    // despatchRow_ is left alone here, unlike in the branch above.
    printSheet(FBookPO->sheet(), printOrderPrintout(FBook->sheet(), FBookPO->sheet(), DtFrom->date()));
  }
}

// The row bound is despatchRow_ as it stands now, so after the despatch list was printed it is the
// row where printing stopped.
void frmrptPrintOrderSpeed::ExportReport() {
  const QString unit = ctx().UnitCode;
  const QDate day = DtFrom->date();
  if (CbReport->currentIndex() == 0)
    SheetExport(FBook->sheet(), {despatchExportName(unit, day), 4, despatchRow_});
  else
    SheetExport(FBookPO->sheet(), {printOrderExportName(unit, day, TxRoute->text()), 1, despatchRow_});
}

CIRC_REGISTER_WINDOW(frmrptPrintOrderSpeed);

}  // namespace circ

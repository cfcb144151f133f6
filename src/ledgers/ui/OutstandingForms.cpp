#include "ledgers/ui/OutstandingForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/core/BillCycleProducts.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/ui/LedgerForm.h"

namespace circ {

PeriodReportForm::PeriodReportForm(const QString& caption, const Options& o)
    : ReportForm(caption,
                 [&] {
                   ReportForm::Buttons b = ledgerButtons();
                   b.functionKeys = o.functionKeys;
                   return b;
                 }()),
      fromPeriodText_(o.fromPeriodText) {
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  DTFrom = named(new QDateEdit(today(), this), "DTFrom");
  DTTo = named(new QDateEdit(today(), this), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel("Billing Period", this), 0, 0);
  params->addWidget(TxPeriod, 0, 1, 1, 3);
  params->addWidget(new QLabel("From", this), 1, 0);
  params->addWidget(DTFrom, 1, 1);
  params->addWidget(new QLabel("To", this), 1, 2);
  params->addWidget(DTTo, 1, 3);

  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  if (o.products) {
    Products = new ProductTickGrid("0", "1", this);
    top->addWidget(Products);
    Products->fill(productsOfWorkingBillCycle());
  }
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  selectAllOnFocus(TxPeriod);
  resize(1000, 600);
}

bool PeriodReportForm::startShow(QStringList* products) {
  ReportSheet& s = FBook->sheet();
  rowCounter_ = kOutstandingFirstRow - 1;
  s.clearFromRow(kOutstandingFirstRow);
  s.setText(3, 1, "Outstanding Report From " + TxPeriod->text());
  if (TxPeriod->text().isEmpty()) {
    info(QStringLiteral("Please Select the billing period.   "));
    TxPeriod->setFocus();
    return false;
  }
  if (!products) return true;
  *products = Products->tickedProducts();
  if (products->isEmpty()) {
    critical(QStringLiteral("Please Select Any of the products.   "));
    return false;
  }
  return true;
}

QString PeriodReportForm::exportName() const {
  return windowTitle() + " " + ctx().UnitCode + " " + shortDate(DTFrom->date());
}

void PeriodReportForm::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {exportName(), 4, rowCounter_});
}

void PeriodReportForm::pickPeriod() {
  const std::optional<ChosenPeriod> chosen = chooseBillingPeriod();
  if (!chosen) return;
  const QDate first = parseEntryPeriod(chosen->text).first;
  DTFrom->setDate(fromPeriodText_ && first.isValid() ? first : chosen->dates.from);
  DTTo->setDate(chosen->dates.to);
  TxPeriod->setText(chosen->text);
}

bool PeriodReportForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_F1 && receiver == TxPeriod) {
    pickPeriod();
    return true;
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && (receiver == TxPeriod || receiver == DTFrom)) {
    CmShow->setFocus();
    return true;
  }
  return false;
}

OutstandingPeriodForm::OutstandingPeriodForm(const QString& caption, OutstandingKind kind)
    : PeriodReportForm(caption, {.products = true}), kind_(kind) {
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  params->addWidget(ChActive, 0, 6);
  params->addWidget(ChInactive, 1, 6);
  SetSheet();
}

void OutstandingPeriodForm::SetSheet() {
  setOutstandingSheet(FBook->sheet(), kind_, ProductName(ctx().ProductCode), ctx().CurrentUnitName);
}

void OutstandingPeriodForm::ShowReport() {
  SetSheet();
  QStringList products;
  if (startShow(&products)) rowCounter_ = build(products);
}

OutstandingScope OutstandingPeriodForm::scope(const QStringList& products) const {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.UnitCode, c.ProductCode, products, DTFrom->date(), DTTo->date()};
}

void OutstandingPeriodForm::PrintReport() { printOutstanding(FBook->sheet(), kind_); }

frmrptAgewise::frmrptAgewise() : OutstandingPeriodForm(QStringLiteral("Agewise Creditors Report"), OutstandingKind::Agewise) {
  setObjectName("frmrptAgewise");
  DTTillDate = named(new QDateEdit(today(), this), "DTTillDate");
  DTTillDate->setDisplayFormat("dd-MMM-yyyy");
  params->addWidget(new QLabel("Till Date", this), 1, 4);
  params->addWidget(DTTillDate, 1, 5);
}

int frmrptAgewise::build(const QStringList& products) {
  const AgewiseRequest r{scope(products), DTTillDate->date()};
  const int last = writeAgewise(FBook->sheet(), readAgewise(Db::shared(), r));
  platform().message(QStringLiteral("Completed"), Icon::None, kAppTitle);
  return last;
}

frmrptZavOutStanding::frmrptZavOutStanding()
    : OutstandingPeriodForm(QStringLiteral("Out Standing Report"), OutstandingKind::Period) {
  setObjectName("frmrptZavOutStanding");
}

int frmrptZavOutStanding::build(const QStringList& products) {
  OutstandingRequest r{scope(products)};
  r.active = ChActive->isChecked();
  r.inactive = ChInactive->isChecked();
  r.userTypeFlag = ctx().UserTypeFlag;
  ReportSheet& s = FBook->sheet();
  const int last = writeOutstanding(s, readOutstanding(Db::shared(), r));
  s.setActiveCell(s.rowCount(), s.columnCount());
  return last;
}

namespace {
UnitSummaryRequest unitRequest(const QDate& from, const QDate& to, const QStringList& products) {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.MasterDb, c.UserId, from, to, products};
}
}  // namespace

frmrptOutStandingCons::frmrptOutStandingCons()
    : PeriodReportForm(QStringLiteral("Consolidated Out Standing Report"),
                       {.functionKeys = false, .fromPeriodText = true}) {
  setObjectName("frmrptOutStandingCons");
  setUnitSheet(FBook->sheet(), UnitReport::Consolidated, ProductName(ctx().ProductCode), DTTo->date());
}

void frmrptOutStandingCons::ShowReport() {
  ReportSheet& s = FBook->sheet();
  setUnitSheet(s, UnitReport::Consolidated, ProductName(ctx().ProductCode), DTTo->date());
  if (!startShow()) return;
  const std::vector<UnitSums> units = readUnitSums(Db::shared(), unitRequest(DTFrom->date(), DTTo->date(), {}));
  rowCounter_ = writeUnitRows(s, UnitReport::Consolidated, units);
  s.setActiveCell(s.rowCount(), s.columnCount());
  if (units.empty()) info(QStringLiteral("No Records Found.   "));
}

void frmrptOutStandingCons::PrintReport() { printConsolidated(FBook->sheet()); }

frmrptOutStandingSummary::frmrptOutStandingSummary()
    : PeriodReportForm(QStringLiteral("Unitwise CREDIT/DEBIT Summary Report"),
                       {.products = true, .functionKeys = false, .fromPeriodText = true}) {
  setObjectName("frmrptOutStandingSummary");
  OpSwitch = named(new QRadioButton(this), "OpSwitch");
  OpSwitch->setAutoExclusive(false);
  params->addWidget(OpSwitch, 0, 6);
  connect(OpSwitch, &QRadioButton::clicked, this, [this] {
    switch_ = !switch_;
    OpSwitch->setChecked(switch_);
    Products->markAll(switch_ ? "1" : "0");
  });
  setUnitSheet(FBook->sheet(), UnitReport::CreditDebit, ProductName(ctx().ProductCode), DTTo->date());
}

void frmrptOutStandingSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  setUnitSheet(s, UnitReport::CreditDebit, ProductName(ctx().ProductCode), DTTo->date());
  QStringList products;
  if (!startShow(&products)) return;
  const std::vector<UnitSums> units =
      readUnitSums(Db::shared(), unitRequest(DTFrom->date(), DTTo->date(), products));
  rowCounter_ = writeUnitRows(s, UnitReport::CreditDebit, units);
  if (units.empty()) info(QStringLiteral("No Records Found.   "));
}

// A file name holds no slash: the caption's "CREDIT/DEBIT" is written with a hyphen.
QString frmrptOutStandingSummary::exportName() const {
  return PeriodReportForm::exportName().replace('/', '-');
}

CIRC_REGISTER_WINDOW(frmrptAgewise);
CIRC_REGISTER_WINDOW(frmrptZavOutStanding);
CIRC_REGISTER_WINDOW(frmrptOutStandingCons);
CIRC_REGISTER_WINDOW(frmrptOutStandingSummary);

}  // namespace circ

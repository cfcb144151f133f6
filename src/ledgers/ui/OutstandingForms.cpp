/*
 * Runs the outstanding and credit/debit windows on one shared base, which lays out the period box,
 * dates, sheet and optional product list from an Options value. A Show prepares the headings,
 * clears the body, checks the period and ticks, then copies the input into a request. buildAndLay
 * reads with that request, and its second callback writes the rows and sets rowCounter_, which the
 * base's export uses as the end of the data. The two summary windows also keep the products of
 * their last Show, and a double click on a journals column passes them to another window.
 */
#include "ledgers/ui/OutstandingForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/core/BillCycleProducts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/ui/LedgerForm.h"

namespace circ {

// The creation order matters: the sheet must exist before the product list can be laid over it,
// and the period box and both dates before the picker is made. The rule, closings and flags are
// copied into members first because periodPicker reads them, both here and when a derived window
// calls it for a second box.
PeriodReportForm::PeriodReportForm(const QString& caption, const Options& o)
    : ReportForm(caption,
                 [&] {
                   ReportForm::Buttons b = ledgerButtons();
                   b.functionKeys = o.functionKeys;
                   return b;
                 }()),
      fromPeriodText_(o.fromPeriodText || o.proformaPeriods),
      proformaPeriods_(o.proformaPeriods),
      rule_(o.rule),
      closings_(o.closings),
      periodSetsFrom_(o.periodSetsFrom) {
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  DTFrom = named(new DateBox(today(), this), "DTFrom");
  DTTo = named(new DateBox(today(), this), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  FBook = named(new ReportSheetView(this), "FBook");
  LbPeriod = new QLabel("Billing Period", this);
  params->addWidget(LbPeriod, 0, 0);
  params->addWidget(TxPeriod, 0, 1, 1, 3);
  // The box is created even when it is hidden, since the picker and startShow both use it.
  // startShow still refuses an empty text, so a window without the box has to fill TxPeriod itself
  // or do without startShow.
  LbPeriod->setVisible(o.periodBox);
  TxPeriod->setVisible(o.periodBox);
  auto* fromLabel = new QLabel("From", this);
  auto* toLabel = new QLabel("To", this);
  params->addWidget(fromLabel, 1, 0);
  params->addWidget(DTFrom, 1, 1);
  params->addWidget(toLabel, 1, 2);
  params->addWidget(DTTo, 1, 3);
  if (!o.datesShown)
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel, DTFrom, toLabel, DTTo}) w->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  if (o.products) {
    Products = new ProductTickGrid("0", "1", this, o.grid);
    if (o.productsOverSheet) layOver(Products, FBook, 0.25);
    else top->addWidget(Products);
    const ProductOrder order = o.productsByPriority ? ProductOrder::Priority : ProductOrder::Code;
    const QString year = ctx().FinDb;
    // The proforma list takes precedence over the bill cycle lists. `cycleOfYear` counts only
    // together with `productsOfYear`; on its own it changes nothing.
    Products->fill(o.proformaProducts ? proformaProducts(order)
                   : o.productsOfYear
                       ? productsOfWorkingBillCycleIn(ctx().ProductCode, year, order, o.cycleOfYear ? year : QString())
                       : productsOfWorkingBillCycle(ctx().ProductCode, order));
  }
  // The switch belongs to the tick grid, so `productSwitch` may be set only together with
  // `products`; otherwise Products is null here.
  if (o.productSwitch) {
    OpSwitch = Products->crossAllSwitch(this);
    params->addWidget(OpSwitch, 0, 8);
  }
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  Period = periodPicker(TxPeriod, DTFrom, DTTo);
  resize(1000, 600);
}

// The counter is reset and the body cleared before the checks, so a refused Show leaves an empty
// body and not the rows of the previous period. With a null `products` the tick check is skipped.
// An empty period returns before `*products` is written, so the caller's earlier list survives;
// with nothing ticked the list is overwritten with an empty one.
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
  // Nothing is exported while the hourglass is up. Until a build has laid its rows, rowCounter_
  // still holds the value startShow gave it, just above the first body row.
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {exportName(), 4, rowCounter_});
}

void PeriodReportForm::exportWorkbook(const QString& name) {
  // Only success and failure are reported; any other result ends without a message. Unlike
  // ExportReport, this does not depend on rowCounter_.
  switch (SheetExport(FBook->sheet(), {name, 4, 0, -1})) {
    case ExportResult::Written: info(QStringLiteral("Export Complete.")); break;
    case ExportResult::Failed: critical(QStringLiteral("Export did not Succeed.")); break;
    default: break;
  }
}

// The window's own rule comes first, then the period's first day, then the rule of the working
// product, which is looked up once, when the picker is made. Closings of the window's own replace
// the proforma ones but leave the proforma title in place. A null From box is how the picker is
// told to set the To date alone.
BillingPeriodPicker* PeriodReportForm::periodPicker(QLineEdit* box, QDateEdit* from, QDateEdit* to) {
  BillingPeriodPicker::Options o{.rule = rule_             ? *rule_
                                         : fromPeriodText_ ? PeriodRule(PeriodRule::Step::PeriodStart)
                                                           : PeriodRule::forProduct(ctx().ProductCode)};
  if (proformaPeriods_) {
    o.closings = [] { return ClosedDates(FinalizeType::Proforma, WorkingYear::current()); };
    o.title = QStringLiteral("Proforma Periods");
  }
  if (closings_) o.closings = closings_;
  return new BillingPeriodPicker(box, periodSetsFrom_ ? from : nullptr, to, o);
}

bool PeriodReportForm::onKey(QKeyEvent* e, QWidget* receiver) {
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

// Called from the constructor and again at each Show, so the headings follow the working product
// and unit as they are at that moment. In ShowReport it comes before startShow, which then clears
// the body and writes the period into row 3.
void OutstandingPeriodForm::SetSheet() {
  setOutstandingSheet(FBook->sheet(), kind_, ProductName(ctx().ProductCode), ctx().CurrentUnitName);
}

void OutstandingPeriodForm::ShowReport() {
  SetSheet();
  QStringList products;
  if (startShow(&products)) build(products);
}

// Collects the dates and context into a plain value on the window's thread, before build starts
// its reading, so that the reader needs neither the widgets nor ctx().
OutstandingScope OutstandingPeriodForm::scope(const QStringList& products) const {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.UnitCode, c.ProductCode, products, DTFrom->date(), DTTo->date()};
}

void OutstandingPeriodForm::PrintReport() { printOutstanding(FBook->sheet(), kind_); }

frmrptAgewise::frmrptAgewise() : OutstandingPeriodForm(QStringLiteral("Agewise Creditors Report"), OutstandingKind::Agewise) {
  setObjectName("frmrptAgewise");
  // The till date starts at today and is not given to the period picker, so choosing a billing
  // period leaves it where it was.
  DTTillDate = named(new DateBox(today(), this), "DTTillDate");
  DTTillDate->setDisplayFormat("dd-MMM-yyyy");
  params->addWidget(new QLabel("Till Date", this), 1, 4);
  params->addWidget(DTTillDate, 1, 5);
}

void frmrptAgewise::build(const QStringList& products) {
  const AgewiseRequest r{scope(products), DTTillDate->date()};
  // `r` is captured by value because it is a local of build, while the reading runs off the
  // window's thread. Sheet and counter are touched only in the second callback.
  buildAndLay([r](Db& db) { return readAgewise(db, r); },
              [this](const auto& rows) {
                rowCounter_ = writeAgewise(FBook->sheet(), rows);
                platform().message(QStringLiteral("Completed"), Icon::None, kAppTitle);
              });
}

frmrptZavOutStanding::frmrptZavOutStanding()
    : OutstandingPeriodForm(QStringLiteral("Out Standing Report"), OutstandingKind::Period) {
  setObjectName("frmrptZavOutStanding");
}

void frmrptZavOutStanding::build(const QStringList& products) {
  OutstandingRequest r{scope(products)};
  r.active = ChActive->isChecked();
  r.inactive = ChInactive->isChecked();
  r.userTypeFlag = ctx().UserTypeFlag;
  buildAndLay([r](Db& db) { return readOutstanding(db, r); },
              [this](const auto& rows) {
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeOutstanding(s, rows);
                // Leaves the active cell at the sheet's last row and column once the rows are
                // written.
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

namespace {
// Carries the user and the master database but no unit code, because the result has one entry per
// unit. The consolidated report has no tick list and passes an empty product list.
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
  // The sheet setup takes the To date, so it is repeated at each Show; the one made in the
  // constructor was given the date the box opened with.
  setUnitSheet(s, UnitReport::Consolidated, ProductName(ctx().ProductCode), DTTo->date());
  if (!startShow()) return;
  buildAndLay([r = unitRequest(DTFrom->date(), DTTo->date(), {})](Db& db) { return readUnitSums(db, r); },
              [this](const std::vector<UnitSums>& units) {
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeUnitRows(s, UnitReport::Consolidated, units);
                s.setActiveCell(s.rowCount(), s.columnCount());
                if (units.empty()) info(QStringLiteral("No Records Found.   "));
              });
}

void frmrptOutStandingCons::PrintReport() { printConsolidated(FBook->sheet()); }

frmrptOutStandingSummary::frmrptOutStandingSummary()
    : PeriodReportForm(QStringLiteral("Unitwise CREDIT/DEBIT Summary Report"),
                       {.products = true,
                        .productSwitch = true,
                        .functionKeys = false,
                        .fromPeriodText = true,
                        .productsByPriority = true,
                        .productsOfYear = true}) {
  setObjectName("frmrptOutStandingSummary");
  setUnitSheet(FBook->sheet(), UnitReport::CreditDebit, ProductName(ctx().ProductCode), DTTo->date());
  // A unit's debit or credit journals open in the debit/credit summary over the same dates.
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int column) {
    // Only the two journals columns react. The column also picks the last argument: debit journals
    // send 0, credit journals send 1.
    if (column != UnitSummaryCol::DebitJournals && column != UnitSummaryCol::CreditJournals) return;
    QWidget* w = WindowRegistry::open(QStringLiteral("frmrptJournalEntrySummary"));
    if (!w) return;
    // Qt matches this call at run time by method name and argument types. SetValues in the opened
    // window must therefore stay invokable with exactly these types in this order; the compiler
    // does not check it. The unit code comes from the clicked row, the dates from the boxes at the
    // moment of the click.
    QMetaObject::invokeMethod(w, "SetValues", Q_ARG(QString, FBook->sheet().text(row, kUnitCodeColumn)),
                              Q_ARG(QDate, DTFrom->date()), Q_ARG(QDate, DTTo->date()), Q_ARG(QStringList, products_),
                              Q_ARG(double, column == UnitSummaryCol::DebitJournals ? 0 : 1));
    w->setFocus();
  });
}

void frmrptOutStandingSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  setUnitSheet(s, UnitReport::CreditDebit, ProductName(ctx().ProductCode), DTTo->date());
  // The ticks go straight into the member, where the double click finds them later; the request
  // below gets its own copy.
  if (!startShow(&products_)) return;
  buildAndLay([r = unitRequest(DTFrom->date(), DTTo->date(), products_)](Db& db) { return readUnitSums(db, r); },
              [this](const std::vector<UnitSums>& units) {
                rowCounter_ = writeUnitRows(FBook->sheet(), UnitReport::CreditDebit, units);
                if (units.empty()) info(QStringLiteral("No Records Found.   "));
              });
}

// A file name holds no slash: the caption's "CREDIT/DEBIT" is written with a hyphen.
QString frmrptOutStandingSummary::exportName() const {
  return PeriodReportForm::exportName().replace('/', '-');
}

// The first period box supplies the start of the range and the second its end: a first period
// beginning on 1 April and a second ending on 30 June give 1 April to 30 June. DTToTo opens at
// today, so when no second period is chosen and the date is left alone, the report runs up to
// today.
AgentMonthForm::AgentMonthForm(const QString& caption, MonthLayout layout)
    : PeriodReportForm(caption, {.products = true,
                                 .productSwitch = true,
                                 .functionKeys = false,
                                 .fromPeriodText = true,
                                 .productsByPriority = true,
                                 .productsOfYear = true}),
      layout_(layout) {
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  LbAgentName = named(new QLabel(this), "LbAgentName");
  TxPeriodTo = named(new QLineEdit(this), "TxPeriodTo");
  DTFrom2 = named(new DateBox(this), "DTFrom2");
  DTToTo = named(new DateBox(today(), this), "DTToTo");
  for (QDateEdit* d : {DTFrom2, DTToTo}) d->setDisplayFormat("dd-MMM-yyyy");
  CmHideProducts = named(new QPushButton("Show Products", this), "CmHideProducts");
  params->addWidget(new QLabel("Agent Code", this), 0, 4);
  params->addWidget(TxAgentCode, 0, 5);
  params->addWidget(LbAgentName, 0, 6, 1, 2);
  params->addWidget(new QLabel("To", this), 2, 0);
  params->addWidget(TxPeriodTo, 2, 1, 1, 3);
  params->addWidget(new QLabel("From", this), 3, 0);
  params->addWidget(DTFrom2, 3, 1);
  params->addWidget(new QLabel("To", this), 3, 2);
  params->addWidget(DTToTo, 3, 3);
  params->addWidget(CmHideProducts, 1, 8);
  const bool withLocation = layout_ == MonthLayout::SummaryII;
  // SummaryII shows the name as "Name   - Location", the other layout as the name after three
  // blanks. `withLocation` is captured by value because the picker calls the function after this
  // constructor has returned.
  Agent = new AgentPicker(TxAgentCode, LbAgentName,
                          {.withLocation = withLocation, .nameText = [withLocation](const AgentChoice& a) {
                             return withLocation ? a.name + "   - " + a.location : "   " + a.name;
                           }});
  PeriodTo = periodPicker(TxPeriodTo, DTFrom2, DTToTo);
  // The product list opens hidden.
  Products->setObjectName("FrProducts");
  Products->hide();
  OpSwitch->hide();
  connect(CmHideProducts, &QPushButton::clicked, this, [this] {
    // The button's caption is the only record of whether the list is open, so both texts must stay
    // the same here and where the button is created. Hiding the list does not untick anything:
    // ShowReport reads the ticks either way.
    const bool show = CmHideProducts->text() != QLatin1String("Hide Products");
    Products->setVisible(show);
    OpSwitch->setVisible(show);
    CmHideProducts->setText(show ? QStringLiteral("Hide Products") : QStringLiteral("Show Products"));
  });
  setMonthSheet(FBook->sheet(), layout_, ProductName(ctx().ProductCode), ctx().CurrentUnitName);
}

// Follows the same steps as startShow, but with this layout's own first row and a title that names
// the agent as well as the period. products_ is replaced only after the period check, so a Show
// stopped by an empty period keeps the list that belongs to the previous one.
void AgentMonthForm::ShowReport() {
  ReportSheet& s = FBook->sheet();
  setMonthSheet(s, layout_, ProductName(ctx().ProductCode), ctx().CurrentUnitName);
  rowCounter_ = kMonthFirstRow - 1;
  s.clearFromRow(kMonthFirstRow);
  s.setText(3, 1, monthSheetTitle(TxAgentCode->text(), LbAgentName->text(), TxPeriod->text()));
  if (TxPeriod->text().isEmpty()) {
    info(QStringLiteral("Please Select the billing period.   "));
    TxPeriod->setFocus();
    return;
  }
  products_ = Products->tickedProducts();
  if (products_.isEmpty()) {
    critical(QStringLiteral("Please Select Any of the products.   "));
    return;
  }
  const WorkingContext& c = ctx();
  // The range runs from the first picker's From to the second picker's To; DTTo and DTFrom2 are
  // not part of the request.
  const AgentMonthRequest r{c.FinDb,     c.MasterDb, c.UserId, c.UnitCode, TxAgentCode->text(), products_,
                            DTFrom->date(), DTToTo->date()};
  buildAndLay([r](Db& db) { return readAgentMonths(db, r); },
              [this](const std::vector<AgentMonth>& months) {
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeAgentMonths(s, layout_, months);
                s.setActiveCell(s.rowCount(), s.columnCount());
                if (months.empty()) info(QStringLiteral("No Records Found.   "));
              });
}

bool AgentMonthForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && receiver == TxAgentCode) {
    TxPeriod->setFocus();
    return true;
  }
  // In SummaryII Enter goes from the first period on to the second. In the other layout it has to
  // return false here, before the base is asked, because the base would move the focus to the Show
  // button.
  if (enter && receiver == TxPeriod && layout_ == MonthLayout::SummaryII) {
    TxPeriodTo->setFocus();
    return true;
  }
  if (enter && receiver == TxPeriod) return false;
  return PeriodReportForm::onKey(e, receiver);
}

frmrptAgentwiseOutStandingSummary::frmrptAgentwiseOutStandingSummary()
    : AgentMonthForm(QStringLiteral("Agentwise CREDIT & DEBIT Summary Report"), MonthLayout::Summary) {
  setObjectName("frmrptAgentwiseOutStandingSummary");
  // An agent's debit or credit journals open in the agent-wise debit/credit summary: one month's,
  // or on the total row those of the whole range.
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int column) {
    if (column != MonthCol::DebitJournals && column != MonthCol::CreditJournals) return;
    const ReportSheet& s = FBook->sheet();
    const QString month = s.text(row, MonthCol::Month);
    QString unit = ctx().UnitCode;
    QDate from = DTFrom->date(), to = DTToTo->date();
    // The total row keeps the working unit and the full range set above. A month row takes the
    // unit from its own unit column and sends one day as both dates: "April-2024" parses to 1
    // April 2024, since Qt fills in day 1 when the format has none. The C locale keeps the month
    // names English whatever the machine's settings, and a row whose text is no month fails to
    // parse and opens nothing.
    if (month != QLatin1String("Total")) {
      const QDate first = QLocale::c().toDate(month, QStringLiteral("MMMM-yyyy"));
      if (!first.isValid()) return;
      unit = s.text(row, kMonthUnitColumn);
      from = to = first;
    }
    QWidget* w = WindowRegistry::open(QStringLiteral("frmrptAgentwiseJournalEntrySummary"));
    if (!w) return;
    QMetaObject::invokeMethod(w, "SetValues", Q_ARG(QString, unit), Q_ARG(QDate, from), Q_ARG(QDate, to),
                              Q_ARG(QStringList, products_), Q_ARG(double, column == MonthCol::DebitJournals ? 0 : 1),
                              Q_ARG(QString, TxAgentCode->text()), Q_ARG(QString, LbAgentName->text()));
    w->setFocus();
  });
}

// Shares the reading, writing and checks of AgentMonthForm and differs through its layout: the
// location beside the agent's name and the Enter step to the second period. It connects no double
// click, and its export goes through exportWorkbook, so it neither uses rowCounter_ nor waits for
// the hourglass.
frmrptAgentwiseOutStandingSummaryII::frmrptAgentwiseOutStandingSummaryII()
    : AgentMonthForm(QStringLiteral("Debit-Credit Summary"), MonthLayout::SummaryII) {
  setObjectName("frmrptAgentwiseOutStandingSummaryII");
  FBook->setObjectName("FBOutstanding");
}

// Exports whatever the sheet shows, under the caption.
void frmrptAgentwiseOutStandingSummaryII::ExportReport() { exportWorkbook(windowTitle()); }

CIRC_REGISTER_WINDOW(frmrptAgewise);
CIRC_REGISTER_WINDOW(frmrptZavOutStanding);
CIRC_REGISTER_WINDOW(frmrptOutStandingCons);
CIRC_REGISTER_WINDOW(frmrptOutStandingSummary);
CIRC_REGISTER_WINDOW(frmrptAgentwiseOutStandingSummary);
CIRC_REGISTER_WINDOW(frmrptAgentwiseOutStandingSummaryII);

}  // namespace circ

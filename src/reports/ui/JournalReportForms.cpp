/*
 * Each Show lays out an empty sheet, checks the boxes, copies them into a request and hands
 * buildAndLay two steps: a read that gets only that request and a Db, and a write that puts the
 * result on the window's sheet. The two summary windows share one base class for layout, checks
 * and query; they differ in column widths, title, export name, agent filter and a hook run just
 * before the query. Another window can drive a summary through SetValues, which fills the boxes
 * first and then runs Show. The layout has to come before the rows, because titles and columns are
 * set there.
 */
#include "reports/ui/JournalReportForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reports/core/JournalReports.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "ledgers/ui/LedgerForm.h"
#include "reports/core/BookParts.h"

namespace circ {

namespace {

// Shown only when From is later than To. Equal dates pass the check, so 5 May to 5 May is a valid
// one-day range.
const QString kToBeforeFrom = QStringLiteral("To date must be greater than From Date.   ");

// The books' buttons; the keys named on them are not bound here.
ReportForm::Buttons journalButtons() {
  // Starts from the ledgers' set, so a caption changed there changes here too; only the key
  // binding differs.
  ReportForm::Buttons b = ledgerButtons();
  b.functionKeys = false;
  return b;
}

// Both ends of a range open on today, so a window shown untouched covers one day, or the current
// month in the summaries.
QDateEdit* dateBox(QWidget* parent, const QString& name) {
  auto* d = named(new DateBox(today(), parent), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  return d;
}

// The C locale keeps the month names English whatever the system language is. The day is dropped:
// 5 March 2024 gives "Mar-2024".
QString monthYear(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("MMM-yyyy")); }

}  // namespace

// ---------------------------------------------------------------- the head lookup

HeadPicker::HeadPicker(QLineEdit* code, QWidget* name) : BoxPicker(code, name, false) {}

// Built from the code box at the moment of the call, so the list follows what has been typed so
// far.
LookupRequest HeadPicker::request() const { return journalHeadLookup(box_->text()); }

// QStringList::value gives an empty string past the end of the list, so an empty result clears the
// code and the name rather than failing on a missing element.
void HeadPicker::pick() {
  const QStringList r = frmListView::pick(request());
  box_->setText(r.value(0));
  showName(r.value(1));
}

// ---------------------------------------------------------------- journal entry report

frmrptJournalEntry::frmrptJournalEntry() : ReportForm(QStringLiteral("Journal Entry Report"), journalButtons()) {
  setObjectName("frmrptJournalEntry");
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  TxJournalCode = named(new QLineEdit(this), "TxJournalCode");
  TxJournalName = named(new QLineEdit(this), "TxJournalName");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  DTFrom = dateBox(this, "DTFrom");
  DTTo = dateBox(this, "DTTo");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel("Unit", this), 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  params->addWidget(new QLabel("Head", this), 1, 0);
  params->addWidget(TxJournalCode, 1, 1);
  params->addWidget(TxJournalName, 1, 2);
  params->addWidget(new QLabel("Code", this), 2, 0);
  params->addWidget(TxAgentCode, 2, 1);
  params->addWidget(TxAgentName, 2, 2);
  params->addWidget(new QLabel("From Date", this), 0, 3);
  params->addWidget(DTFrom, 0, 4);
  params->addWidget(new QLabel("To Date", this), 1, 3);
  params->addWidget(DTTo, 1, 4);
  // The sheet alone has a stretch factor, so extra height goes to it and the parameter frame keeps
  // its own size.
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 1);
  outer->addWidget(FrParams);
  // The pickers are handed the boxes they serve, so they can be made only after the boxes exist.
  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  Head = new HeadPicker(TxJournalCode, TxJournalName);
  // The agents of the unit the window names, not the working unit.
  Agent = new AgentPicker(TxAgentCode, TxAgentName, {.unit = [this] { return TxUnitCode->text(); }});
  for (QLineEdit* b : {TxAgentName, TxJournalName}) selectAllOnFocus(b);
  // Enter walks from the agent code to the From date, the To date and then the Show button.
  setEnterMove(DTFrom, DTTo);
  setEnterMove(DTTo, CmShow);
  setEnterMove(TxAgentCode, DTFrom);
  // The sheet is laid out before the unit's name is filled: row 2 stays empty until Show.
  SetSheet();
  Unit->showWorkingUnit();
  // The column of the double click is dropped: the whole row stands for one journal entry.
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
  resize(1000, 600);
}

// The two flags tell the layout whether the agent box and the head box are filled. They are read
// afresh on each call, which is why Show calls this again before it queries: the layout and the
// request then see the same filters.
void frmrptJournalEntry::SetSheet() {
  setJournalEntrySheet(FBook->sheet(),
                       {"ZQ - " + ProductName(ctx().ProductCode), TxUnitName->text(), "Journal Entry Report"},
                       !TxAgentCode->text().isEmpty(), !TxJournalCode->text().isEmpty());
}

int frmrptJournalEntry::rowCounter() const { return FBook->sheet().lastUsedRow(); }

// The sheet is laid out before the checks, so a refused Show has already replaced the layout. The
// title in row 3 is written only once dates and unit have passed.
void frmrptJournalEntry::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  if (DTFrom->date() > DTTo->date()) {
    info(kToBeforeFrom);
    DTTo->setFocus();
    return;
  }
  // An empty optional means the picker gave no unit, and the report stops here. The message handed
  // over is the one for a missing unit.
  const std::optional<QString> unit = Unit->reportUnit(false, QStringLiteral("Please Select the Unit.   "));
  if (!unit) return;
  s.setText(3, 1, datedTitle("Journal Entry Report on ", "Journal Entry Report from ", DTFrom->date(), DTTo->date()));
  const WorkingContext& c = ctx();
  // Filled by position, so the order must follow the members of JournalEntryRequest. Several
  // neighbours share a type (the two dates, the agent and head codes), and swapping them would
  // still compile.
  const JournalEntryRequest r{c.FinDb, *unit, c.ProductCode, DTFrom->date(), DTTo->date(), c.UserTypeFlag,
                              TxAgentCode->text(), TxJournalCode->text()};
  // The request is captured by value, so boxes changed while the read runs do not alter the query.
  // The writer fetches the sheet through FBook when it runs instead of holding the reference taken
  // above.
  buildAndLay([r](Db& db) { return readJournalEntryList(db, r); },
              [this](const auto& list) { writeJournalEntries(FBook->sheet(), list); });
}

void frmrptJournalEntry::PrintReport() { printJournalEntries(FBook->sheet()); }

// Does nothing while the hourglass is shown. The export's name is put together from the caption,
// the unit code in the box and the From date.
void frmrptJournalEntry::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {windowTitle() + " " + TxUnitCode->text() + " " + shortDate(DTFrom->date()), 5, rowCounter()});
}

// Entries start at row 5; the title and header rows above it, rows of a kind other than Detail and
// rows without a journal number open nothing. The row's date goes into the shared context before
// showRecord, so it is in place by the time the journal window looks for its entry.
void frmrptJournalEntry::drillDown(int row) {
  const ReportSheet& s = FBook->sheet();
  if (row < 5 || s.rowKind(row) != RowKind::Detail || s.text(row, JournalEntryCol::JournalNo).isEmpty()) return;
  ctx().SelectedDate = s.text(row, JournalEntryCol::Date);
  EntryForm::showRecord(QStringLiteral("frmGeneralJournal"), s.text(row, JournalEntryCol::JournalNo));
}

// ---------------------------------------------------------------- debit/credit summaries

JournalSummaryForm::JournalSummaryForm(const QString& objectName, int monthWidth, int totalWidth)
    : ReportForm(QStringLiteral("Debit /Credit Summary"), journalButtons()), monthWidth_(monthWidth), totalWidth_(totalWidth) {
  // The two widths are already set by the initialiser list, which matters because SetSheet, called
  // further down, builds the sheet's shape from them.
  setObjectName(objectName);
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  DTFrom = dateBox(this, "DTFrom");
  DTTo = dateBox(this, "DTTo");
  CbType = named(new QComboBox(this), "CbType");
  CbView = named(new QComboBox(this), "CbView");
  FBook = named(new ReportSheetView(this), "FBook");
  Products = new ProductTickGrid("0", "1", this);
  OpSwitch = named(new QRadioButton(this), "OpSwitch");
  // With auto-exclusion off, a click would toggle the button. The click handler below sets it on
  // again, so it reads as on after each click.
  OpSwitch->setAutoExclusive(false);
  params->addWidget(new QLabel("Unit", this), 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  params->addWidget(new QLabel("From", this), 1, 0);
  params->addWidget(DTFrom, 1, 1);
  params->addWidget(new QLabel("To", this), 1, 2);
  params->addWidget(DTTo, 1, 3);
  params->addWidget(new QLabel("Type", this), 0, 4);
  params->addWidget(CbType, 0, 5);
  params->addWidget(new QLabel("View", this), 1, 4);
  params->addWidget(CbView, 1, 5);
  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  // The switch and the product grid sit in one frame so that a derived window can hide or show
  // both with a single call.
  FrProducts = named(new QWidget(this), "FrProducts");
  auto* side = new QVBoxLayout(FrProducts);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(OpSwitch);
  side->addWidget(Products, 1);
  top->addWidget(FrProducts);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  // Set up before the unit and the choices are filled: "ALL UNITS" until the first Show.
  SetSheet();
  Unit->box()->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  // The position is what counts: 0 is debit and 1 is credit for typeWord, for the query and for
  // the type passed to SetValues. Adding items to an empty combo box selects the first, so the
  // window opens on Debit and, from the next line, on Summary.
  CbType->addItems({QStringLiteral("Debit"), QStringLiteral("Credit")});
  CbView->addItems({QStringLiteral("Summary"), QStringLiteral("Agentwise")});
  // Nothing has been handed in at this point, so the grid receives the full product list.
  fillProducts();
  // Every click crosses every product; the ones wanted are then ticked one by one.
  connect(OpSwitch, &QRadioButton::clicked, this, [this] {
    OpSwitch->setChecked(true);
    Products->tickAllProducts(false);
  });
  // A new range empties the report at once and lays out its months.
  for (QDateEdit* d : {DTFrom, DTTo})
    connect(d, &QDateEdit::dateChanged, this, [this] {
      // beforeQuery may move the dates in the middle of a Show, after the title has been written
      // to row 3. The flag keeps that change from laying the sheet out again under the running
      // report.
      if (!settingDates_) SetSheet();
    });
  setEnterMove(DTFrom, DTTo);
  setEnterMove(DTTo, CmShow);
  resize(1100, 600);
}

void JournalSummaryForm::fillProducts() {
  // The year's products; the working product's bill cycle as the default schema holds it.
  QList<CycleProduct> products = productsOfWorkingBillCycleIn(ctx().ProductCode, ctx().FinDb, ProductOrder::Priority);
  // An empty hand-over means no restriction, not an empty grid. Otherwise only the codes handed in
  // stay, in the order the query gave them.
  if (!handedIn_.isEmpty())
    products.removeIf([this](const CycleProduct& p) { return !handedIn_.contains(p.code); });
  Products->fill(products);
}

// Takes the shape from the boxes: view, months and the two widths. A view box without a choice
// (index -1, as during construction) counts as the view by heads. The unit's title goes by the
// code box, not the name box: an empty code reads "ALL UNITS" whatever the name says.
void JournalSummaryForm::SetSheet() {
  const SummarySheetShape shape{CbView->currentIndex() == 1 ? SummaryView::Agents : SummaryView::Heads,
                                MonthAxis(DTFrom->date(), DTTo->date()), monthWidth_, totalWidth_};
  setJournalSummarySheet(FBook->sheet(),
                         {"ZQ - " + ProductName(ctx().ProductCode),
                          TxUnitCode->text().isEmpty() ? QStringLiteral("ALL UNITS") : TxUnitName->text(),
                          QStringLiteral("Journal Entry Statement")},
                         shape);
}

int JournalSummaryForm::rowCounter() const { return FBook->sheet().lastUsedRow(); }

// Any index but 0 reads as Credit. ShowReport picks the side of the query by the same test, so the
// title and the figures agree.
QString JournalSummaryForm::typeWord() const {
  return CbType->currentIndex() == 0 ? QStringLiteral("Debit") : QStringLiteral("Credit");
}

// Compares the full dates, not the months. 1 March to 1 March 2024 gives "Debit Summary on
// Mar-2024", while 1 March to 31 March gives "Debit Summary from Mar-2024 to Mar-2024".
QString JournalSummaryForm::title() const {
  const QDate a = DTFrom->date(), b = DTTo->date();
  return a == b ? typeWord() + " Summary on " + monthYear(a)
                : typeWord() + " Summary from " + monthYear(a) + " to " + monthYear(b);
}

// The order matters: lay out, check the dates, write the title, check products and unit, and only
// then call beforeQuery, so a refused Show never moves the dates. The request is read from the
// boxes after that call.
void JournalSummaryForm::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  if (DTFrom->date() > DTTo->date()) {
    info(kToBeforeFrom);
    DTTo->setFocus();
    return;
  }
  s.setText(3, 1, title());
  // The ticks are tested before handed-in products replace them, so a window filled by SetValues
  // still needs at least one tick to run.
  QStringList products = Products->tickedProducts();
  if (products.isEmpty()) {
    critical(QStringLiteral("Please Select Any of the products.   "));
    return;
  }
  if (!handedIn_.isEmpty()) products = handedIn_;
  const std::optional<QString> unit = Unit->reportUnit(true);
  if (!unit) return;
  beforeQuery();
  JournalSummaryRequest r;
  r.schema = ctx().FinDb;
  // An empty unit stands for all units and is spelled out as the list of the user's units; a
  // chosen unit becomes a list of one.
  r.units = unit->isEmpty() ? Unit->userUnits() : QStringList{*unit};
  r.products = products;
  // Read again here because beforeQuery may have widened the range. In the agent-wise window 10
  // March to 5 April has by now become 1 March to 30 April.
  r.months = MonthAxis(DTFrom->date(), DTTo->date());
  r.side = CbType->currentIndex() == 0 ? JournalSide::Debit : JournalSide::Credit;
  r.view = CbView->currentIndex() == 1 ? SummaryView::Agents : SummaryView::Heads;
  r.agent = agentFilter();
  // Frozen together with the request: the writer places its columns by the months and the view
  // that were queried, even if the boxes change before the rows arrive.
  const SummarySheetShape shape{r.view, r.months, monthWidth_, totalWidth_};
  buildAndLay([r](Db& db) { return readJournalSummary(db, r); },
              [this, shape](const auto& rows) { writeJournalSummary(FBook->sheet(), shape, rows); });
}

void JournalSummaryForm::ExportReport() {
  if (hourglassShown()) return;
  // The name comes from the derived window through the virtual exportName.
  SheetExport(FBook->sheet(), {exportName(), 4, rowCounter()});
}

void JournalSummaryForm::takeValues(const QString& unit, const QDate& from, const QDate& to,
                                    const QStringList& products, double type) {
  // Fills the boxes as a user would, but without the checks; those come with the Show that the
  // callers run afterwards. The unit's name is looked up here because only the code is handed
  // over.
  TxUnitCode->setText(unit);
  TxUnitName->setText(UnitName(WorkingYear::current(), unit));
  // Each date that really changes lays the sheet out again through the dateChanged handler. From
  // may lie after To for a moment, between this line and the next, so SetSheet has to cope with a
  // reversed range.
  DTFrom->setDate(from);
  DTTo->setDate(to);
  // The type arrives as a double and is cut to the combo box position: 0 selects Debit, 1 selects
  // Credit.
  CbType->setCurrentIndex(int(type));
  QStringList codes;
  // The loop works on a copy of each code because remove() edits in place. A quoted "'P1' "
  // becomes "P1", and a plain "P1" stays as it is.
  for (QString p : products) codes << p.remove(QLatin1Char('\'')).trimmed();
  // Entries that held nothing but quotes or blanks are dropped. If none is left, handedIn_ is
  // empty and the ticks decide again.
  codes.removeAll(QString());
  handedIn_ = codes;
}

frmrptJournalEntrySummary::frmrptJournalEntrySummary()
    : JournalSummaryForm(QStringLiteral("frmrptJournalEntrySummary"), 3500, 3500) {}

void frmrptJournalEntrySummary::SetValues(const QString& unit, const QDate& from, const QDate& to,
                                          const QStringList& products, double type) {
  takeValues(unit, from, to, products, type);
  // Must come last: Show reads the unit, dates and type from the boxes and the products from
  // handedIn_.
  CmShow_Click();
}

QString frmrptJournalEntrySummary::exportName() const {
  return "Credit-Debit Summary Report [" + ctx().UnitCode + "- " + monthYear(DTFrom->date()) + "]";
}

frmrptAgentwiseJournalEntrySummary::frmrptAgentwiseJournalEntrySummary()
    : JournalSummaryForm(QStringLiteral("frmrptAgentwiseJournalEntrySummary"), 2500, 3000) {
  // The base constructor has already built the shared boxes and laid out the sheet; this part adds
  // the agent's row beneath them.
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  LbAgentName = named(new QLabel(this), "LbAgentName");
  CmHideProducts = named(new QPushButton(QStringLiteral("Show Products"), this), "CmHideProducts");
  params->addWidget(new QLabel("Agent Code", this), 2, 0);
  params->addWidget(TxAgentCode, 2, 1);
  params->addWidget(LbAgentName, 2, 2, 1, 2);
  params->addWidget(CmHideProducts, 2, 5);
  // The products' frame opens hidden; their ticks still count.
  FrProducts->hide();
  connect(CmHideProducts, &QPushButton::clicked, this, [this] {
    // The button's text is also the state: it names what the next click does. It starts as "Show
    // Products" to match the hidden frame, so the texts here and in the constructor must stay the
    // same.
    const bool show = CmHideProducts->text() != QLatin1String("Hide Products");
    FrProducts->setVisible(show);
    CmHideProducts->setText(show ? QStringLiteral("Hide Products") : QStringLiteral("Show Products"));
  });
  // This window's agents are those of the working unit.
  Agent = new AgentPicker(TxAgentCode, LbAgentName,
                          {.unit = [] { return ctx().UnitCode; },
                           .nameText = [](const AgentChoice& a) { return "   " + a.name; }});
  setEnterMove(TxAgentCode, DTFrom);
}

void frmrptAgentwiseJournalEntrySummary::SetValues(const QString& unit, const QDate& from, const QDate& to,
                                                   const QStringList& products, double type,
                                                   const QString& agentCode, const QString& agentName) {
  // The agent is set before Show runs because title() reads the name and agentFilter() the code.
  // The name is taken as handed over, with no lookup.
  TxAgentCode->setText(agentCode);
  LbAgentName->setText(agentName);
  takeValues(unit, from, to, products, type);
  CmShow_Click();
}

// Called before beforeQuery widens the dates, so the choice between "on" and "from ... to" goes by
// the dates as they stood when Show was pressed.
QString frmrptAgentwiseJournalEntrySummary::title() const {
  const QDate a = DTFrom->date(), b = DTTo->date();
  const QString head = typeWord() + " Summary of " + LbAgentName->text();
  return a == b ? head + " on " + monthYear(a) : head + " from " + monthYear(a) + " to " + monthYear(b);
}

// Whole months: the widened dates go back into the boxes without emptying the report.
void frmrptAgentwiseJournalEntrySummary::beforeQuery() {
  // Both dates are read before either box is written. 15 February to 10 March 2024 becomes 1
  // February to 31 March; daysInMonth takes care of month lengths and leap years.
  const QDate a = DTFrom->date(), b = DTTo->date();
  settingDates_ = true;
  DTFrom->setDate(QDate(a.year(), a.month(), 1));
  DTTo->setDate(QDate(b.year(), b.month(), b.daysInMonth()));
  settingDates_ = false;
}

// An empty box gives an empty filter, the same as the base class returns for the window without an
// agent.
QString frmrptAgentwiseJournalEntrySummary::agentFilter() const { return TxAgentCode->text(); }

QString frmrptAgentwiseJournalEntrySummary::exportName() const {
  return typeWord() + " Summary Report [" + ctx().UnitCode + "- " + monthYear(DTFrom->date()) + "]";
}

CIRC_REGISTER_WINDOW(frmrptJournalEntry);
CIRC_REGISTER_WINDOW(frmrptJournalEntrySummary);
CIRC_REGISTER_WINDOW(frmrptAgentwiseJournalEntrySummary);

}  // namespace circ

/*
 * Four report windows share one base, which turns the controls into a request and a workbook. A
 * Show lays out the sheets, checks the choices, then hands buildAndLay a function that reads the
 * rows and one that writes them to the sheets. Laying out comes first, because the titles in row 3
 * are completed afterwards. rowCounter_ is set to the row above the body before the period and the
 * products are checked, and the writer's result replaces it, so a refusal there leaves it at that
 * row. The book decides which sheet is current, and syncSheets makes the tabs follow it.
 */
#include "ledgers/ui/ProformaOutstandingForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "ledgers/core/LedgerLookups.h"
#include "common/core/CategoryLookups.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {

const QString kPeriodMessage = QStringLiteral("Please select the billing period.  ");

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// ---------------------------------------------------------------- the shared window

ProformaOutstandingForm::ProformaOutstandingForm(const QString& caption, const Kind& k)
    : PeriodReportForm(caption, {.products = true,
                                 .functionKeys = false,
                                 .productsByPriority = k.order == ProductOrder::Priority,
                                 .proformaProducts = true,
                                 .grid = {.images = 15, .minBodyRows = k.minProductRows},
                                 .proformaPeriods = true,
                                 .periodBox = k.periodBox,
                                 .productsOverSheet = true}) {
  // FBook and FBOutstanding are two names for one view, so a change through either shows in both.
  FBOutstanding = FBook;
  FBook->setObjectName("FBOutstanding");
  Products->setObjectName("FrProducts");
  // Integer division: the width is 153.
  Products->GrProduct->setColumnWidth(1, 2300 / 15);
  Products->hide();
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChActive->setChecked(true);
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  CbCategory = named(new QComboBox(this), "CbCategory");
  CbCategory->addItems(k.categories);
  // Filling an empty combo box selects its first entry. Index -1 puts it back to no category,
  // which codeLookup and category() answer with none.
  CbCategory->setCurrentIndex(-1);
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  LbPromoterName = named(new QLabel(this), "LbPromoterName");
  CmShowProducts = named(new QPushButton("Show Products", this), "CmShowProducts");
  TbSheets = named(new QTabBar(this), "TbSheets");
  // The tabs stay blank until syncSheets names them. They are added before currentChanged is
  // connected, so the signal sent for the first tab does not reach the book.
  for (int i = 0; i < k.sheets; ++i) TbSheets->addTab(QString());
  params->addWidget(ChActive, 0, 4);
  params->addWidget(ChInactive, 0, 5);
  params->addWidget(new QLabel("Category", this), 2, 0);
  params->addWidget(CbCategory, 2, 1);
  params->addWidget(TxPromoterCode, 2, 2);
  params->addWidget(LbPromoterName, 2, 3, 1, 3);
  params->addWidget(TbSheets, 3, 0, 1, 6);
  insertButton(2, CmShowProducts);
  // In a window without the switch CmSwitch stays null, so code that uses it has to test it first.
  if (k.productSwitch) {
    CmSwitch = named(new QPushButton(this), "CmSwitch");
    Products->setHeadButton(CmSwitch);
    connect(CmSwitch, &QPushButton::clicked, this, [this] {
      // switch_ starts false: the first click ticks every product, the second unticks them. It
      // follows the clicks alone, so ticking rows by hand does not change what the next click
      // does.
      switch_ = !switch_;
      Products->tickAllProducts(switch_);
    });
  }
  // There are as many sheets as tabs, because a tab's index is used directly as the sheet's index.
  book().setSheetCount(k.sheets);

  // isHidden gives the panel's own state, not whether it can be seen on the screen, so each click
  // reverses the last hide or show.
  connect(CmShowProducts, &QPushButton::clicked, this, [this] { Products->setVisible(Products->isHidden()); });
  // Choosing a category (Delete in the list too) empties the code box, and so the name.
  connect(CbCategory, &QComboBox::activated, this, [this] { TxPromoterCode->clear(); });
  connect(TbSheets, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0 && i < book().sheetCount()) book().setCurrentSheet(i);
  });
  // The lookup is asked for through a lambda, so it depends on the category selected at that
  // moment and on the window's own override of codeLookup. The second function pads the name:
  // "North" becomes "  North" or "North  ".
  Code = new QueryPicker(TxPromoterCode, LbPromoterName, [this] { return codeLookup(); },
                         [before = k.blanksBeforeName](const QString& name) {
                           return before ? "  " + name : name + "  ";
                         });
}

ReportSheet& ProformaOutstandingForm::book() { return FBook->sheet(); }

std::optional<LookupRequest> ProformaOutstandingForm::codeLookup() const {
  switch (CbCategory->currentIndex()) {
    case 0: return stallPromoterLookup(WorkingYear::current(), ctx().UnitCode, false);
    case 1: return areaGroupLookup(WorkingYear::current(), AreaOrder::Stored);
    default: return std::nullopt;
  }
}

bool ProformaOutstandingForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == CbCategory && e->key() == Qt::Key_Delete) {
    // setCurrentIndex does not send activated, which is kept for the user's own choices, so the
    // code box has to be cleared here as well.
    CbCategory->setCurrentIndex(-1);
    TxPromoterCode->clear();
    return true;
  }
  if (!isEnter(e)) return false;
  // Enter leads from the period to the code box, and from there or from the start date to Show.
  // Keys not handled here return false.
  if (receiver == TxPeriod) {
    TxPromoterCode->setFocus();
    return true;
  }
  if (receiver == TxPromoterCode || receiver == DTFrom) {
    CmShow->setFocus();
    return true;
  }
  return false;
}

QString ProformaOutstandingForm::workbookName() const { return windowTitle(); }

void ProformaOutstandingForm::ExportReport() {
  // The file shows its grid lines; the window's sheets go back to showing none.
  const int current = book().currentSheet();
  for (int i = 0; i < book().sheetCount(); ++i) {
    book().setCurrentSheet(i);
    book().setShowGridLines(true);
  }
  book().setCurrentSheet(current);
  exportWorkbook(workbookName());
  for (int i = 0; i < book().sheetCount(); ++i) {
    book().setCurrentSheet(i);
    book().setShowGridLines(false);
  }
  book().setCurrentSheet(current);
  syncSheets();
}

ProformaSheetChoice ProformaOutstandingForm::choice() const {
  // Filled by position, so the order here has to match the members of ProformaSheetChoice.
  return {ctx().CurrentUnitName, TxPeriod->text(), CbCategory->currentIndex(), TxPromoterCode->text(),
          LbPromoterName->text()};
}

ProformaCategory ProformaOutstandingForm::category() const {
  switch (CbCategory->currentIndex()) {
    case 0: return ProformaCategory::Promoter;
    case 1: return ProformaCategory::Area;
    default: return ProformaCategory::None;
  }
}

std::optional<QString> ProformaOutstandingForm::chosenCode() const {
  // The name label shows that the lookup has found the code. A code that was typed but not named
  // gives none, and the request is then not narrowed by it.
  if (category() == ProformaCategory::None || LbPromoterName->text().isEmpty()) return std::nullopt;
  return TxPromoterCode->text().trimmed();
}

// The box is an argument because the periodicals window checks two of them. A text that yields
// just one valid date is refused too.
bool ProformaOutstandingForm::checkPeriod(QLineEdit* box) {
  const auto [first, last] = parseEntryPeriod(box->text().trimmed());
  if (first.isValid() && last.isValid()) return true;
  info(kPeriodMessage);
  box->setFocus();
  return false;
}

std::optional<QStringList> ProformaOutstandingForm::tickedProducts() {
  // A refusal is an empty optional and not an empty list, so a caller that gets a list has at
  // least one product in it.
  const QStringList p = Products->tickedProducts();
  if (!p.isEmpty()) return p;
  critical(QStringLiteral("Please Select Any of the products.   "));
  return std::nullopt;
}

// The result is a plain copy that the caller may still adjust, as the monthly window does with the
// code and the periodicals window with the end date, the category and the code.
ProformaOutstandingRequest ProformaOutstandingForm::request(ProformaRows rows, const QStringList& products) const {
  const WorkingContext& c = ctx();
  ProformaOutstandingRequest r;
  // The cast assigns the OutstandingScope part of the request in one go, by position. The fields
  // that follow are set one by one.
  static_cast<OutstandingScope&>(r) = {c.FinDb, c.UnitCode, c.ProductCode, products, DTFrom->date(), DTTo->date()};
  r.rows = rows;
  r.category = category();
  r.code = chosenCode();
  r.active = ChActive->isChecked();
  r.inactive = ChInactive->isChecked();
  r.userTypeFlag = c.UserTypeFlag;
  return r;
}

// Needs a book with two sheets and a title newly laid in row 3. The period is added to the text
// found there, so a second call without a new layout would name it twice.
std::optional<QStringList> ProformaOutstandingForm::startPeriodShow() {
  rowCounter_ = 5;
  // Sheet 1 goes first so that sheet 0 is the current one afterwards, here and in the loop below.
  for (int s : {1, 0}) {
    book().setCurrentSheet(s);
    // max keeps the range from ending before it starts: a sheet of 4 rows gives row 6 to row 6.
    book().clearRange({6, 1, std::max(book().rowCount(), 6), std::max(book().columnCount(), 1)});
  }
  if (!checkPeriod(TxPeriod)) return std::nullopt;
  const std::optional<QStringList> products = tickedProducts();
  if (!products) return std::nullopt;
  // Read from sheet 0, which the loop above left current, and written to both sheets, so their
  // titles agree.
  const QString title = book().rawText(3, 1) + "from " + TxPeriod->text() + " " + quotedProducts(*products);
  for (int s : {1, 0}) {
    book().setCurrentSheet(s);
    book().setText(3, 1, title);
  }
  return products;
}

void ProformaOutstandingForm::syncSheets() {
  // The tabs follow the book here. Unblocked, setCurrentIndex would send currentChanged and the
  // handler would treat it like a click on a tab.
  const QSignalBlocker b(TbSheets);
  for (int i = 0; i < TbSheets->count() && i < book().sheetCount(); ++i)
    TbSheets->setTabText(i, book().sheetName(i).trimmed());
  TbSheets->setCurrentIndex(book().currentSheet());
}

// ---------------------------------------------------------------- outstanding II

frmrptProformaOutStandingII::frmrptProformaOutStandingII()
    : ProformaOutstandingForm(QStringLiteral("Proforma Out Standing Report II"),
                              {.productSwitch = false, .minProductRows = 16, .blanksBeforeName = true}) {
  setObjectName("frmrptProformaOutStandingII");
  TxPeriod->setReadOnly(true);
  TxPromoterCode->setReadOnly(true);
  LayoutOutstandingSheet();
  LayoutOutstandingSummary();
  // A newly chosen period renews sheet 0 alone; the summary gets it at the next Show.
  connect(Period, &BillingPeriodPicker::chosen, this, [this] { LayoutOutstandingSheet(); });
}

// The promoters are those of the agents shown in the targets.
std::optional<LookupRequest> frmrptProformaOutStandingII::codeLookup() const {
  // Only the promoters have a list of their own here. Area, and no category at all, keep the
  // base's answer.
  if (CbCategory->currentIndex() != 0) return ProformaOutstandingForm::codeLookup();
  return targetPromoterLookup(WorkingYear::current(), ctx().UnitCode);
}

void frmrptProformaOutStandingII::LayoutOutstandingSheet() {
  layOutOutstandingII(book(), 0, choice());
  book().setCurrentSheet(0);
  syncSheets();
}

void frmrptProformaOutStandingII::LayoutOutstandingSummary() {
  const int current = book().currentSheet();
  layOutOutstandingII(book(), 1, choice());
  // Whichever sheet the layout leaves current, the one shown before comes back.
  book().setCurrentSheet(current);
  syncSheets();
}

void frmrptProformaOutStandingII::ShowReport() {
  // Both layouts must come before the build, since startPeriodShow adds the period to the title it
  // finds in row 3.
  LayoutOutstandingSheet();
  LayoutOutstandingSummary();
  BuildProformaOutstandingII();
  syncSheets();
}

void frmrptProformaOutStandingII::BuildProformaOutstandingII() {
  const std::optional<QStringList> products = startPeriodShow();
  if (!products) return;
  // The reader holds its own copy of the request and uses the connection it is given, so it
  // touches no control of the window. Writing to the book is left to the second function.
  buildAndLay([r = request(ProformaRows::PerAgent, *products)](Db& db) { return readProformaOutstanding(db, r); },
              [this](const auto& rows) {
                rowCounter_ = writeOutstandingII(book(), rows, category());
                syncSheets();
              });
}

// ---------------------------------------------------------------- proforma outstanding

frmrptProformaOutStanding::frmrptProformaOutStanding()
    : ProformaOutstandingForm(QStringLiteral("Proforma Out Standing Report"), {}) {
  setObjectName("frmrptProformaOutStanding");
  SetSheet();
  SetSummarySheet();
  connect(Period, &BillingPeriodPicker::chosen, this, [this] { SetSheet(); });
}

void frmrptProformaOutStanding::SetSheet() {
  layOutProformaOutstanding(book(), 0, choice());
  syncSheets();
}

void frmrptProformaOutStanding::SetSummarySheet() {
  layOutProformaOutstanding(book(), 1, choice());
  // Makes the main sheet the one on view once the summary is laid out.
  book().setCurrentSheet(0);
  syncSheets();
}

void frmrptProformaOutStanding::ShowReport() {
  SetSheet();
  SetSummarySheet();
  ShowProformaOutstanding();
  syncSheets();
}

void frmrptProformaOutStanding::ShowProformaOutstanding() {
  const std::optional<QStringList> products = startPeriodShow();
  if (!products) return;
  // Carries both results of the reading to the writer in one value.
  struct Read {
    std::vector<ProformaOutstandingRow> rows;
    QHash<QString, Money> paid;
  };
  // Read from the box here, so that the reader needs no control. For a period ending on 31 January
  // the collection runs from 1 to 6 February.
  const QDate to = DTTo->date();
  buildAndLay(
      [r = request(ProformaRows::PerAgent, *products), to](Db& db) {
        Read out{readProformaOutstanding(db, r), {}};
        // The collection: receipts dated in the six days after the period, of agents that owe the
        // working product in it.
        out.paid = proformaCollections(db, r, to.addDays(1), to.addDays(6));
        return out;
      },
      [this](const Read& read) {
        rowCounter_ = writeProformaOutstanding(book(), read.rows, category(), read.paid);
        syncSheets();
      });
}

// ---------------------------------------------------------------- monthly outstanding

frmrptProformaMonthlyOutStanding::frmrptProformaMonthlyOutStanding()
    : ProformaOutstandingForm(QStringLiteral("Proforma Monthly Outstanding Report"), {.periodBox = false}) {
  setObjectName("frmrptProformaMonthlyOutStanding");
  DtMonth = named(new DateBox(today(), this), "DtMonth");
  DtMonth->setDisplayFormat("MMMMyyyy");
  ChHide = named(new QCheckBox("Hide Current Month Values", this), "ChHide");
  ChHide->setChecked(true);
  params->addWidget(new QLabel("Month", this), 0, 0);
  params->addWidget(DtMonth, 0, 1);
  params->addWidget(ChHide, 1, 4, 1, 2);
  // At first the range runs from the first of the month to today. Once a month is picked,
  // monthChosen extends it to that month's last day.
  const QDate t = today();
  DTFrom->setDate(QDate(t.year(), t.month(), 1));
  DTTo->setDate(t);
  SetSheet();
  SetSummarySheet();
  connect(DtMonth, &QDateEdit::dateChanged, this, [this] { monthChosen(); });
}

void frmrptProformaMonthlyOutStanding::monthChosen() {
  const QDate m = DtMonth->date();
  DTFrom->setDate(QDate(m.year(), m.month(), 1));
  // A month forward and a day back gives the last day whatever the month's length: 1 February goes
  // to 1 March and back to 28 or 29 February.
  DTTo->setDate(DTFrom->date().addMonths(1).addDays(-1));
  SetSheet();
  SetSummarySheet();
}

bool frmrptProformaMonthlyOutStanding::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == DtMonth && isEnter(e)) {
    TxPromoterCode->setFocus();
    return true;
  }
  return ProformaOutstandingForm::onKey(e, receiver);
}

// Queries the bill dates at each call, for the range then in DTFrom and DTTo. Both dates must
// therefore be set before a layout, as the constructor and monthChosen do.
MonthlySheetSpec frmrptProformaMonthlyOutStanding::spec() const {
  const WorkingContext& c = ctx();
  MonthlySheetSpec s;
  s.choice = choice();
  s.from = DTFrom->date();
  s.billDates = monthlyBillDates(Db::shared(), c.FinDb, c.ProductCode, DTFrom->date(), DTTo->date());
  s.hideCurrentMonth = ChHide->isChecked();
  return s;
}

void frmrptProformaMonthlyOutStanding::SetSheet() {
  layOutMonthly(book(), 0, spec());
  syncSheets();
}

void frmrptProformaMonthlyOutStanding::SetSummarySheet() {
  layOutMonthly(book(), 1, spec());
  book().setCurrentSheet(0);
  syncSheets();
}

void frmrptProformaMonthlyOutStanding::ShowReport() {
  SetSheet();
  SetSummarySheet();
  ShowMonthlyOutstanding();
  syncSheets();
}

// Makes its own checks instead of calling startPeriodShow, because this window has no period box
// and takes its range from the month.
void frmrptProformaMonthlyOutStanding::ShowMonthlyOutstanding() {
  rowCounter_ = 5;
  // The writer gets this same copy, so it works with the bill dates and the hide setting that Show
  // began with.
  const MonthlySheetSpec s = spec();
  const std::optional<QStringList> products = tickedProducts();
  if (!products) return;
  ProformaOutstandingRequest r = request(ProformaRows::PerAgentAndPeriod, *products);
  // The month's report narrows to the code in the box whether typed or looked up, as its title
  // names it.
  const QString code = TxPromoterCode->text().trimmed();
  // With P12 typed but not looked up, chosenCode gives none and this line sets P12. Without a
  // category the box is ignored.
  if (r.category != ProformaCategory::None && !code.isEmpty()) r.code = code;
  struct Read {
    std::vector<ProformaOutstandingRow> rows;
    QHash<QString, Money> paid;
  };
  // A range from 10 March to 5 April has its receipts read from 1 March to 30 April.
  const QDate from = DTFrom->date(), to = DTTo->date();
  // r limits the rows. The second request, all, has a code only if the lookup named it, so a code
  // that was merely typed limits the rows but not the receipts.
  buildAndLay(
      [r, all = request(ProformaRows::PerAgentAndPeriod, *products), from, to](Db& db) {
        Read out{readProformaOutstanding(db, r), {}};
        // The receipts of the whole months of the range, the first and the last day included.
        if (!out.rows.empty())
          out.paid = proformaReceipts(db, all, QDate(from.year(), from.month(), 1),
                                      QDate(to.year(), to.month(), to.daysInMonth()));
        return out;
      },
      [this, s](const Read& read) {
        // Without rows the receipts were not read either; the counter stays at 5 and the laid-out
        // headings remain.
        if (read.rows.empty()) {
          info(QStringLiteral("No Records Found.   "));
          return;
        }
        rowCounter_ = writeMonthly(book(), read.rows, s, category(), read.paid);
        syncSheets();
      });
}

// ---------------------------------------------------------------- periodicals

frmrptPeriodicalsOs::frmrptPeriodicalsOs()
    : ProformaOutstandingForm(QStringLiteral("Outstanding"),
                              {.order = ProductOrder::Priority, .categories = {QStringLiteral("Promoter")}, .sheets = 1}) {
  setObjectName("frmrptPeriodicalsOs");
  LbPeriod->setText("Billing Period From");
  TxPeriod->setReadOnly(true);
  TxPeriodTo = named(new QLineEdit(this), "TxPeriodTo");
  TxPeriodTo->setReadOnly(true);
  // Set by the second period's lookup.
  DTFrom2 = named(new DateBox(this), "DTFrom2");
  DTTo2 = named(new DateBox(this), "DTTo2");
  for (QDateEdit* d : {DTFrom2, DTTo2}) d->setDisplayFormat("dd-MMM-yyyy");
  TxPromoter = named(new QLineEdit(this), "TxPromoter");
  TxPromoter->setReadOnly(true);
  // The promoter box replaces the code box and its name.
  TxPromoterCode->hide();
  LbPromoterName->hide();
  ChActive->hide();
  ChInactive->hide();
  TbSheets->hide();
  Products->GrProduct->setColumnWidth(1, 3750 / 15);
  params->addWidget(new QLabel("Billing Period To", this), 4, 0);
  params->addWidget(TxPeriodTo, 4, 1, 1, 3);
  params->addWidget(new QLabel("From", this), 5, 0);
  params->addWidget(DTFrom2, 5, 1);
  params->addWidget(new QLabel("To", this), 5, 2);
  params->addWidget(DTTo2, 5, 3);
  params->addWidget(TxPromoter, 2, 2, 1, 3);
  // The second picker fills its own pair of dates. Of these the report uses DTTo2, the end of the
  // last period.
  PeriodTo = periodPicker(TxPeriodTo, DTFrom2, DTTo2);
  connect(Period, &BillingPeriodPicker::chosen, this, [this] { SetSheet(); });
  connect(PeriodTo, &BillingPeriodPicker::chosen, this, [this] { SetSheet(); });
  // Name and code are dropped together, so the tag does not outlast the name it belongs to. The
  // base's handler for the same signal still runs.
  connect(CbCategory, &QComboBox::activated, this, [this] {
    TxPromoter->clear();
    TxPromoter->setProperty("tag", QString());
  });
  SetSheet();
}

bool frmrptPeriodicalsOs::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxPromoter && e->key() == Qt::Key_F1) {
    // F1 is used up even when no category is chosen; it just opens no list.
    if (CbCategory->currentIndex() != 0) return true;
    const QStringList row = frmListView::pick(productAgentPromoterLookup(WorkingYear::current()));
    // value() gives an empty string beyond the end of a list, so a pick that returns no row
    // empties both the code and the name.
    TxPromoter->setProperty("tag", row.value(0));
    TxPromoter->setText(row.value(1));
    return true;
  }
  // Handled here because the base would send the focus to TxPromoterCode, which this window hides.
  if (receiver == TxPeriod && isEnter(e)) {
    TxPromoter->setFocus();
    return true;
  }
  if (receiver == CbCategory || (receiver == DTFrom && isEnter(e))) return ProformaOutstandingForm::onKey(e, receiver);
  return false;
}

void frmrptPeriodicalsOs::SetSheet() { layOutPeriodicals(book(), ctx().CurrentUnitName); }

void frmrptPeriodicalsOs::ShowReport() {
  SetSheet();
  if (CbCategory->currentIndex() < 0) {
    critical(QStringLiteral("Please Select a Category.  "));
    CbCategory->setFocus();
    return;
  }
  BuildReport();
}

void frmrptPeriodicalsOs::BuildReport() {
  // This window has a single sheet whose body starts at row 5. startPeriodShow works on two sheets
  // from row 6, so its steps are done here instead.
  rowCounter_ = 4;
  book().setCurrentSheet(0);
  book().clearRange({5, 1, std::max(book().rowCount(), 5), std::max(book().columnCount(), 1)});
  if (!checkPeriod(TxPeriod) || !checkPeriod(TxPeriodTo)) return;
  const std::optional<QStringList> products = tickedProducts();
  if (!products) return;
  const QString name = TxPromoter->text();
  QString title = QStringLiteral("Proforma Outstanding Report");
  if (!name.trimmed().isEmpty()) title += " [" + name + "]";
  title += " from " + shortDate(DTFrom->date()) + " To  " + shortDate(DTTo2->date());
  book().setText(3, 1, title);
  ProformaOutstandingRequest r = request(ProformaRows::PerPeriodAndPromoter, *products);
  // request() took the end of the first period from DTTo; the report runs on to the end of the
  // second.
  r.to = DTTo2->date();
  r.category = ProformaCategory::Promoter;
  r.figures = kPeriodicalsFigures;
  // The code that request() may have set comes from the hidden box, so it is dropped. The
  // promoter's own code is in the tag and is used only when a name is shown; with a blank name the
  // rows are not narrowed to one promoter, and the writer learns this through one.
  r.code.reset();
  const bool one = !name.trimmed().isEmpty();
  if (one) r.code = TxPromoter->property("tag").toString();
  buildAndLay([r](Db& db) { return readProformaOutstanding(db, r); },
              [this, one](const auto& rows) { rowCounter_ = writePeriodicals(book(), rows, one); });
}

CIRC_REGISTER_WINDOW(frmrptProformaOutStandingII);
CIRC_REGISTER_WINDOW(frmrptProformaOutStanding);
CIRC_REGISTER_WINDOW(frmrptProformaMonthlyOutStanding);
CIRC_REGISTER_WINDOW(frmrptPeriodicalsOs);

}  // namespace circ

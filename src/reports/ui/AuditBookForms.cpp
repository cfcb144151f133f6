#include "reports/ui/AuditBookForms.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/ui/LedgerForm.h"
#include "reports/core/BookParts.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {

const QString kToBeforeFrom = QStringLiteral("To date must be greater than From Date.   ");
const QString kNoProducts = QStringLiteral("Please Select Any of the products.   ");

bool isBrv() { return ctx().ProductCode == QLatin1String("BRV"); }

// The sales day book and the cash book list the daily paper's periods, or the evening paper's
// when it is the working product: its week ending on the closing day, else the closing month.
PeriodReportForm::Options dailyOrEveningPeriods() {
  PeriodReportForm::Options o;
  o.functionKeys = false;
  o.rule = PeriodRule(isBrv() ? PeriodRule::Step::Week : PeriodRule::Step::MonthStart);
  o.closings = [] {
    const WorkingContext& c = ctx();
    return ClosedDates(FinalizeType::Bill, c.UnitCode, isBrv() ? QStringLiteral("BRV") : QStringLiteral("ZAV"), c.FinDb);
  };
  return o;
}

}  // namespace

AuditBookForm::AuditBookForm(const QString& caption, const Options& o) : PeriodReportForm(caption, o) {}

bool AuditBookForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && receiver == DTFrom) {
    DTTo->setFocus();
    return true;
  }
  if (enter && receiver == DTTo) {
    CmShow->setFocus();
    return true;
  }
  return false;
}

BookScope AuditBookForm::scope() const {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.UnitCode, c.ProductCode, DTFrom->date(), DTTo->date(), c.UserTypeFlag};
}

bool AuditBookForm::datesInOrder() {
  if (DTFrom->date() <= DTTo->date()) return true;
  info(kToBeforeFrom);
  DTTo->setFocus();
  return false;
}

QString AuditBookForm::exportName() const {
  return windowTitle() + " " + ctx().UnitCode + " " + shortDate(DTTo->date());
}

// ---------------------------------------------------------------- trial balance

namespace {
PeriodReportForm::Options trialBalanceOptions() {
  PeriodReportForm::Options o;
  o.products = true;
  // The year's products, of the working product's bill cycle in that year.
  o.productsOfYear = true;
  o.cycleOfYear = true;
  o.functionKeys = false;
  // The daily paper's periods run from the first of the closing month, the evening paper's
  // from the period's first day; for other products a period sets only the To date.
  const QString p = ctx().ProductCode;
  o.rule = PeriodRule(p == QLatin1String("BRV") ? PeriodRule::Step::PeriodStart : PeriodRule::Step::MonthStart);
  o.periodSetsFrom = p == QLatin1String("BRV") || p == QLatin1String("ZAV");
  return o;
}
}  // namespace

frmrptTrialBalance::frmrptTrialBalance() : AuditBookForm(QStringLiteral("Trial Balance"), trialBalanceOptions()) {
  setObjectName("frmrptTrialBalance");
  CmSwitch = named(new QPushButton(this), "CmSwitch");
  Products->setHeadButton(CmSwitch);
  // All products start ticked: the first click ticks them all again, the second crosses them.
  connect(CmSwitch, &QPushButton::clicked, this, [this] {
    switchOn_ = !switchOn_;
    Products->tickAllProducts(switchOn_);
  });
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) {
    const ReportSheet& s = FBook->sheet();
    // Any row opens a ledger, whatever it holds: one without an agent's code is refused there.
    frmIndividualLedger::drillDown(s.text(row, TrialBalanceCol::Code), s.text(row, TrialBalanceCol::Name), DTFrom->date(),
                                    DTTo->date());
  });
  SetSheet();
}

void frmrptTrialBalance::SetSheet() {
  setTrialBalanceSheet(FBook->sheet(), workingTitles(QStringLiteral("Trial Balance")));
  rowCounter_ = 4;
}

void frmrptTrialBalance::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  const QStringList products = Products->tickedProducts();
  if (products.isEmpty()) {
    critical(kNoProducts);
    return;
  }
  if (!datesInOrder()) return;
  s.setText(3, 1, datedTitle("Trial Balance As on ", "Trial Balance from ", DTFrom->date(), DTTo->date()));
  buildAndLay([sc = scope(), products](Db& db) { return readTrialBalance(db, sc, products); },
              [this](const auto& rows) {
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeTrialBalance(s, rows);
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

void frmrptTrialBalance::PrintReport() { printTrialBalance(FBook->sheet()); }

// ---------------------------------------------------------------- control statement

namespace {
PeriodReportForm::Options controlOptions() {
  PeriodReportForm::Options o;
  o.products = true;
  // The products and the working product's bill cycle as the connection's default schema holds
  // them, unlike the trial balance's.
  o.functionKeys = false;
  o.rule = PeriodRule(isBrv() ? PeriodRule::Step::Week : PeriodRule::Step::ThirtyDay);
  return o;
}
}  // namespace

frmrptControl::frmrptControl() : AuditBookForm(QStringLiteral("Control Statement"), controlOptions()) {
  setObjectName("frmrptControl");
  // Without a choice the period box empties (so Show asks for a period) and the dates move as
  // the product's rule says.
  connect(Period, &BillingPeriodPicker::notChosen, this, [this] {
    if (isBrv()) DTTo->setDate(today());
    else DTFrom->setDate(today().addDays(-30));
    TxPeriod->clear();
  });
  SetSheet();
}

void frmrptControl::SetSheet() { setControlSheet(FBook->sheet(), workingTitles(QStringLiteral("Control Statement"))); }

bool frmrptControl::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && (receiver == TxPeriod || receiver == DTFrom)) {
    CmShow->setFocus();
    return true;
  }
  return false;
}

void frmrptControl::ShowReport() {
  ReportSheet& s = FBook->sheet();
  const QStringList products = Products->tickedProducts();
  // Without products the title is set up again and the statement shown before stays.
  if (products.isEmpty()) {
    s.setText(3, 1, QStringLiteral("Control Statement"));
    critical(kNoProducts);
    return;
  }
  SetSheet();
  if (!TxPeriod->text().isEmpty()) s.setText(3, 1, "Control Statement From " + TxPeriod->text());
  rowCounter_ = writeControlHeading(s);
  if (TxPeriod->text().isEmpty()) {
    info(QStringLiteral("Please Select The Billing Period.   "));
    TxPeriod->setFocus();
    return;
  }
  buildAndLay([sc = scope(), products](Db& db) { return readControl(db, sc, products); },
              [this, products](const auto& rows) { rowCounter_ = writeControl(FBook->sheet(), rows, products); });
}

void frmrptControl::PrintReport() { printControl(FBook->sheet()); }

// ---------------------------------------------------------------- sales day book

frmrptSalesDayBook::frmrptSalesDayBook()
    : AuditBookForm(QStringLiteral("Sales Day Book"), dailyOrEveningPeriods()) {
  setObjectName("frmrptSalesDayBook");
  SetSheet();
}

void frmrptSalesDayBook::SetSheet() {
  setSalesDayBookSheet(FBook->sheet(), workingTitles(QStringLiteral("Sales Day Book ")));
  rowCounter_ = 4;
}

void frmrptSalesDayBook::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  if (!datesInOrder()) return;
  s.setText(3, 1, datedTitle("Sales Day Book on ", "Sales Day Book from ", DTFrom->date(), DTTo->date()));
  buildAndLay([sc = scope()](Db& db) { return readSalesDayBook(db, sc); },
              [this](const auto& rows) {
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeSalesDayBook(s, rows);
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

void frmrptSalesDayBook::PrintReport() { printSalesDayBook(FBook->sheet()); }

// ---------------------------------------------------------------- cash book

frmrptCashBook::frmrptCashBook() : AuditBookForm(QStringLiteral("Cash Book"), dailyOrEveningPeriods()) {
  setObjectName("frmrptCashBook");
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) {
    // The receipt window finds a receipt by the number its user's view searches by.
    EntryForm::showRecord(QStringLiteral("frmCircReceipt"), receiptKey(row));
  });
  SetSheet();
}

QString frmrptCashBook::receiptKey(int row) const { return book_.receiptNumber(row, ctx().UserTypeFlag); }

void frmrptCashBook::SetSheet() {
  setCashBookSheet(FBook->sheet(), workingTitles(QStringLiteral("Cash Book ")));
  rowCounter_ = 4;
}

bool frmrptCashBook::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && receiver == TxPeriod) {
    CmShow->setFocus();
    return true;
  }
  return AuditBookForm::onKey(e, receiver);
}

void frmrptCashBook::ShowReport() {
  SetSheet();
  book_ = {};
  ReportSheet& s = FBook->sheet();
  if (!datesInOrder()) return;
  const QString title = datedTitle("Cash Book on ", "Cash Book from ", DTFrom->date(), DTTo->date());
  s.setText(3, 1, title);
  setWindowTitle(title);
  buildAndLay([sc = scope()](Db& db) { return readCashBookList(db, sc); },
              [this](CashBookList& book) {
                book_ = std::move(book);
                ReportSheet& s = FBook->sheet();
                rowCounter_ = writeCashBook(s, book_);
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

void frmrptCashBook::PrintReport() { printCashBook(FBook->sheet()); }

QString frmrptCashBook::exportName() const {
  return windowTitle() + " " + ctx().UnitCode + " " + shortDate(DTFrom->date());
}

CIRC_REGISTER_WINDOW(frmrptTrialBalance);
CIRC_REGISTER_WINDOW(frmrptControl);
CIRC_REGISTER_WINDOW(frmrptSalesDayBook);
CIRC_REGISTER_WINDOW(frmrptCashBook);

}  // namespace circ

/*
 * Lays out two reports, the debtors statement and the period-wise outstanding, and gathers the
 * second one's unit, category and periods in a parameter window. That window checks its boxes and
 * calls SetForm, which opens the report through WindowRegistry, stores the values in it and starts
 * its Show. The values have to be stored first, because ShowReport makes the period columns from
 * them. In both reports a double click hides a column by giving it width 0, after which the totals
 * are recounted in the one and set to 0 in the other.
 */
#include "ledgers/ui/StatementFrameForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/LongWork.h"
#include "common/core/CategoryLookups.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "ledgers/core/OutstandingSheets.h"
#include "ledgers/core/StatementFrames.h"
#include "ledgers/ui/LedgerForm.h"

namespace circ {

// ---- the debtors statement

frmrptDebtorsStatement::frmrptDebtorsStatement() : PeriodReportForm(QStringLiteral("Debtors Statement"), {}) {
  setObjectName("frmrptDebtorsStatement");
  DTTillDate = named(new DateBox(today(), this), "DTTillDate");
  DTTillDate->setDisplayFormat("dd-MMM-yyyy");
  params->addWidget(new QLabel("Till Date", this), 1, 4);
  params->addWidget(DTTillDate, 1, 5);
  CmPrint->hide();
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int, int column) { hideColumn(column); });
  SetSheet();
}

void frmrptDebtorsStatement::SetSheet() {
  QStringList units;
  // The first value of each row is what goes to the sheet as the unit.
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId)) units << u.value(0);
  setDebtorsStatement(FBook->sheet(), ProductName(ctx().ProductCode), units);
  // The frame is the whole report: the export always has something to write.
  rowCounter_ = kDebtorsRows;
}

void frmrptDebtorsStatement::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  s.setActiveCell(kDebtorsRows, s.columnCount());
}

QString frmrptDebtorsStatement::exportName() const { return windowTitle() + " " + ctx().UnitCode; }

// The column stays in the sheet with width 0, so the numbers of the other columns do not shift.
// The width is set before the recount, which then works on the sheet as it is shown.
void frmrptDebtorsStatement::hideColumn(int column) {
  ReportSheet& s = FBook->sheet();
  s.setColumnWidth(column, 0);
  recountDebtorsTotals(s);
}

// ---- the period-wise outstanding report

frmrptCategoryOS::frmrptCategoryOS() : ReportForm(QStringLiteral("Period Wise Outstanding"), ledgerButtons()) {
  setObjectName("frmrptCategoryOS");
  FBook = named(new ReportSheetView(this), "FBook");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 1);
  outer->addWidget(FrParams);
  resize(1000, 600);
  // The hidden column's header and format stay; the total column from row 7 reads 0.
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int, int column) {
    ReportSheet& s = FBook->sheet();
    s.setColumnWidth(column, 0);
    // Hiding does not lower columnCount, so the last column is still the total. In a sheet of 9
    // columns a double click in column 4 narrows column 4 and writes 0 down column 9.
    for (int r = 7; r <= kPeriodWiseRows; ++r) s.setNumber(r, s.columnCount(), 0);
  });
}

// The way in for the parameter window. Returns null when the registry gives no window of this
// class, so a caller that uses the result has to test it.
frmrptCategoryOS* frmrptCategoryOS::SetForm(int category, const QString& subCategory, const QString& subCategoryName,
                                            const QString& unitCode, const QString& period1,
                                            const QString& period2) {
  auto* w = qobject_cast<frmrptCategoryOS*>(WindowRegistry::open(QStringLiteral("frmrptCategoryOS")));
  if (!w) return nullptr;
  w->category_ = QString::number(category);
  w->subCategory_ = subCategory;
  w->subCategoryName_ = subCategoryName;
  w->unit_ = unitCode;
  w->period1_ = period1;
  w->period2_ = period2;
  w->activateWindow();
  // Comes last, since Show reads the unit and the periods stored above.
  w->CmShow_Click();
  return w;
}

void frmrptCategoryOS::ShowReport() {
  // The span goes from the first day of the first period to the last day of the second, so both
  // end periods are included whole.
  const QDate first = parseEntryPeriod(period1_).first, last = parseEntryPeriod(period2_).second;
  // Typed period texts that hold no dates give no period columns.
  const QStringList periods = first.isValid() && last.isValid()
                                  ? closedPeriodsBetween(Db::shared(), ctx().FinDb, ctx().ProductCode, first, last)
                                  : QStringList();
  ReportSheet& s = FBook->sheet();
  setPeriodWiseSheet(s, ProductName(ctx().ProductCode), unit_, periods);
  s.setActiveCell(kPeriodWiseRows, s.columnCount());
}

void frmrptCategoryOS::PrintReport() {
  PrnPages pages(FBook->sheet());
  const ReportSheet& s = FBook->sheet();
  // The lambda refers to the sheet instead of copying it; its lines must be ready before print is
  // called.
  pages.lines = madeAsLongWork([&s] { return periodWisePrintLines(s); });
  pages.print(QStringLiteral("rps"));
}

void frmrptCategoryOS::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + ctx().UnitCode, 4, 4, 3});
}

// ---- the period-wise outstanding's parameters

frmPeriodWiseOutstanding::frmPeriodWiseOutstanding() {
  setObjectName("frmPeriodWiseOutstanding");
  setWindowTitle(QStringLiteral("Period Wise Outstanding"));
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  CbCategory = named(new QComboBox(this), "CbCategory");
  TxSubCategoryCode = named(new QLineEdit(this), "TxSubCategoryCode");
  TxSubCategoryName = named(new QLineEdit(this), "TxSubCategoryName");
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxBillPeriod2 = named(new QLineEdit(this), "TxBillPeriod2");
  CmShow = named(new QPushButton("Show", this), "CmShow");
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");
  CbCategory->addItems({"Unit", "Field Promoter"});
  // Starts with no category, so the user has to choose one or CmShow_Click asks for the
  // sub-category.
  CbCategory->setCurrentIndex(-1);

  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Period Wise Outstanding", this), 0, 0, 1, 3);
  g->addWidget(new QLabel("Unit", this), 1, 0);
  g->addWidget(TxUnitCode, 1, 1);
  g->addWidget(TxUnitName, 1, 2);
  g->addWidget(new QLabel("Category", this), 2, 0);
  g->addWidget(CbCategory, 2, 1, 1, 2);
  g->addWidget(TxSubCategoryCode, 3, 1);
  g->addWidget(TxSubCategoryName, 3, 2);
  g->addWidget(new QLabel("Billing Period From", this), 4, 0);
  g->addWidget(TxPeriod, 4, 1, 1, 2);
  g->addWidget(new QLabel("Billing Period To", this), 5, 0);
  g->addWidget(TxBillPeriod2, 5, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmShow);
  buttons->addWidget(CmCancel);
  g->addLayout(buttons, 6, 0, 1, 3);
  for (QLineEdit* box : {TxUnitName, TxSubCategoryCode, TxSubCategoryName}) selectAllOnFocus(box);
  unit_ = new UnitPicker(TxUnitCode, TxUnitName, {.caption = "Units", .nameHeader = "Unit", .deleteEmpties = false});
  // The periods closed for the unit in the box.
  const auto closings = [this] {
    // Evaluated when a picker calls it, so the unit is the one in the box at that time and not the
    // one the window opened with. Both pickers share it.
    const WorkingContext& c = ctx();
    return ClosedDates(FinalizeType::Bill, TxUnitCode->text(), c.ProductCode, c.FinDb);
  };
  start_ = new BillingPeriodPicker(TxPeriod, nullptr, nullptr, {.closings = closings});
  end_ = new BillingPeriodPicker(TxBillPeriod2, nullptr, nullptr, {.closings = closings});
  // When the end period's lookup ends without a choice, its box is emptied.
  connect(end_, &BillingPeriodPicker::notChosen, TxBillPeriod2, &QLineEdit::clear);

  // The working unit is filled in before the signals below are connected, so this first filling
  // does not set off the clearing.
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  // A new unit takes its name, sub-category and periods with it.
  connect(TxUnitCode, &QLineEdit::textChanged, this, [this] {
    TxUnitName->clear();
    TxSubCategoryCode->clear();
    TxPeriod->clear();
    TxBillPeriod2->clear();
  });
  // The clearing runs in a chain: a new unit or category empties the code, and the changed code
  // empties the name.
  connect(TxSubCategoryCode, &QLineEdit::textChanged, TxSubCategoryName, &QLineEdit::clear);
  connect(CbCategory, &QComboBox::activated, TxSubCategoryCode, &QLineEdit::clear);
  connect(CmShow, &QPushButton::clicked, this, &frmPeriodWiseOutstanding::CmShow_Click);
  connect(CmCancel, &QPushButton::clicked, this, &QWidget::close);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

void frmPeriodWiseOutstanding::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The window is centred at its first showing only; later ones leave it where the user moved it.
  if (centred_) return;
  centred_ = true;
  CentreForm(this);
}

void frmPeriodWiseOutstanding::CmShow_Click() {
  // Each refusal tells the reason and puts the focus in the box to correct. The checks run in
  // order and stop at the first that fails.
  const auto refuse = [](const QString& text, QWidget* focus) {
    info(text);
    focus->setFocus();
  };
  if (TxPeriod->text().isEmpty()) return refuse(QStringLiteral("Please Enter the Start Billing Period.   "), TxPeriod);
  if (TxBillPeriod2->text().isEmpty())
    return refuse(QStringLiteral("Please Enter the End Billing Period.   "), TxBillPeriod2);
  // Compared only when both pickers hold a valid closing date. The same period in both boxes
  // passes; March to January is refused and the second box emptied.
  if (start_->closing().isValid() && end_->closing().isValid() && start_->closing() > end_->closing()) {
    TxBillPeriod2->clear();
    return refuse(QStringLiteral("Second Billing Period Must Be Greater Than Or Equal To First.   "), TxBillPeriod2);
  }
  // Index 0, Unit, needs no sub-category. With Field Promoter, or with nothing chosen, an empty
  // code is refused.
  if (CbCategory->currentIndex() != 0 && TxSubCategoryCode->text().isEmpty())
    return refuse(QStringLiteral("Please Select the Sub Category .   "), TxSubCategoryCode);
  frmrptCategoryOS::SetForm(CbCategory->currentIndex(), TxSubCategoryCode->text(), TxSubCategoryName->text(),
                            TxUnitCode->text(), TxPeriod->text(), TxBillPeriod2->text());
}

void frmPeriodWiseOutstanding::pickPromoter() {
  // Just the Field Promoter category has a list to pick from; for the others F1 does nothing.
  if (CbCategory->currentIndex() != 1) return;
  const QStringList chosen = frmListView::pick(productPromoterLookup(WorkingYear::current(), TxUnitCode->text()));
  // The code must be set before the name: its textChanged signal empties the name box, so the
  // other order would lose the name.
  TxSubCategoryCode->setText(chosen[0]);
  TxSubCategoryName->setText(chosen[1]);
}

bool frmPeriodWiseOutstanding::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_F1 && receiver == TxSubCategoryCode) {
    pickPromoter();
    return true;
  }
  if (e->key() == Qt::Key_Delete && receiver == CbCategory) {
    // Setting the index in code does not send activated, so the sub-category code is cleared here
    // too; its name follows through textChanged.
    CbCategory->setCurrentIndex(-1);
    TxSubCategoryCode->clear();
    return true;
  }
  if (e->key() == Qt::Key_Delete && receiver == TxBillPeriod2) {
    TxBillPeriod2->clear();
    return true;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // The path that Enter takes: from TxPeriod, at index 3, it goes to TxBillPeriod2, at index 4.
  // The name boxes are not on it.
  const QList<QWidget*> order = {TxUnitCode, CbCategory, TxSubCategoryCode, TxPeriod, TxBillPeriod2, CmShow};
  const int at = order.indexOf(receiver);
  // indexOf gives -1 for a control off the path. On Show, the last one, Enter is not used up here
  // either.
  if (at < 0 || at + 1 >= order.size()) return false;
  order[at + 1]->setFocus();
  return true;
}

CIRC_REGISTER_WINDOW(frmrptDebtorsStatement);
// SetForm asks the registry for this window by its class name as a string, so renaming the class
// means changing that string too.
CIRC_REGISTER_WINDOW(frmrptCategoryOS);
CIRC_REGISTER_WINDOW(frmPeriodWiseOutstanding);

}  // namespace circ

/*
 * Runs the dishonour cheque report for a unit, category and period on two sheets, detail and
 * summary. The boxes depend on each other: a new unit code resets the period, a new To date resets
 * From, a new category clears the code and a changed code clears the name. ShowReport resets both
 * sheets, checks the period against the unit's latest outstanding and builds on a worker. The step
 * that writes the sheets also records their last rows, and Print and Export use the detail row.
 */
#include "reports/ui/frmrptDisChq.h"

#include <QCheckBox>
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
#include "common/core/Names.h"
#include "common/core/NumberFormat.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "reports/core/DishonourReport.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

ReportForm::Buttons reportButtons() {
  ReportForm::Buttons b = ReportForm::Buttons::exportCloseCaptions();
  b.printWhileBuilding = true;
  return b;
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

frmrptDisChq::frmrptDisChq() : ReportForm(QStringLiteral("Dishonour Cheque Monitor"), reportButtons()) {
  setObjectName("frmrptDisChq");
  FBook = named(new ReportSheetView(this), "FBook");
  FBookSummary = named(new ReportSheetView(this), "FBookSummary");
  CbCategory = named(new QComboBox(this), "CbCategory");
  CbCategory->setEditable(false);
  TxCategoryCode = named(new QLineEdit(this), "TxCategoryCode");
  TxCategoryName = named(new QLineEdit(this), "TxCategoryName");
  TxCount = named(new QLineEdit(this), "TxCount");
  TxCount->setAlignment(Qt::AlignRight);
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  TxUnitCode->setReadOnly(true);
  TxUnitName->setReadOnly(true);
  DtFrom = dayBox("DtFrom", this);
  DtTo = dayBox("DtTo", this);
  ChSummary = named(new QCheckBox(QStringLiteral("Summary"), this), "ChSummary");
  insertButton(0, ChSummary);

  params->addWidget(new QLabel(QStringLiteral("Category"), this), 0, 0);
  params->addWidget(CbCategory, 0, 1);
  params->addWidget(TxCategoryCode, 0, 2);
  params->addWidget(TxCategoryName, 0, 3);
  params->addWidget(new QLabel(QStringLiteral("Highlight Bounce Greater than or Equal To"), this), 0, 4);
  params->addWidget(TxCount, 0, 5);
  params->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 6);
  params->addWidget(DtFrom, 0, 7);
  params->addWidget(TxUnitCode, 1, 2);
  params->addWidget(TxUnitName, 1, 3);
  params->addWidget(new QLabel(QStringLiteral("To Date"), this), 1, 6);
  params->addWidget(DtTo, 1, 7);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 3);
  outer->addWidget(FBookSummary, 2);
  outer->addWidget(FrParams);
  resize(1100, 700);

  // SetSheet reads the date and category boxes, so it can run only after they have been made.
  SetSheet();
  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  TxUnitCode->setText(ctx().UnitCode);
  // The default period is looked up by the code in TxUnitCode, which therefore has to be set
  // first.
  applyDefaultPeriod();
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  CbCategory->addItems({QStringLiteral("Promoter"), QStringLiteral("Inspector"), QStringLiteral("Edition")});
  CbCategory->setCurrentIndex(-1);
  selectAllOnFocus(TxCategoryCode);

  // Each change to a code that is not empty replaces the dates with that unit's default period,
  // including dates the user picked. Emptying the box leaves them alone.
  connect(TxUnitCode, &QLineEdit::textChanged, this, [this](const QString& code) {
    if (!code.isEmpty()) applyDefaultPeriod();
  });
  connect(CbCategory, &QComboBox::activated, this, [this] { TxCategoryCode->clear(); });
  connect(TxCategoryCode, &QLineEdit::textChanged, this, [this] { TxCategoryName->clear(); });
  connect(DtTo, &QDateEdit::dateChanged, this, [this] { toChanged(); });
  // A click on the picker sets the From date again even when the date stays.
  connect(static_cast<DateBox*>(DtTo), &DateBox::clicked, this, [this] { toChanged(); });
  setEnterMove(DtFrom, CmShow);
  setEnterMove(DtTo, CmShow);
  // A double click on a cell collapses its column in the detail sheet to width 0.
  connect(FBook, &ReportSheetView::cellDoubleClicked, this,
          [this](int, int column) { FBook->sheet().setColumnWidth(column, 0); });
}

// From becomes the first day of the month six months before To. For 31 August 2024, addMonths
// gives 29 February 2024, and From is set to 1 February 2024.
void frmrptDisChq::toChanged() { DtFrom->setDate(firstOfMonth(DtTo->date().addMonths(-6))); }

void frmrptDisChq::applyDefaultPeriod() {
  // After a database error this date stays invalid, and the default period is then worked out from
  // that and today's date.
  QDate latest;
  try {
    latest = latestDailyOutstanding(Db::shared(), ctx().FinDb, TxUnitCode->text());
  } catch (const DbError& e) {
    info(e.text());
  }
  const auto [from, to] = dishonourDefaultPeriod(latest, today());
  // To goes first: once the handlers are connected, changing it makes toChanged overwrite From, so
  // the proper From date has to be set last.
  DtTo->setDate(to);
  DtFrom->setDate(from);
}

void frmrptDisChq::SetSheet() {
  setDishonourSheets(FBook->sheet(), FBookSummary->sheet(),
                     {ProductName(ctx().ProductCode), ctx().CurrentUnitName, DtFrom->date(), DtTo->date(),
                      CbCategory->currentText()});
  // These are the values for sheets without a report, so a run that is refused does not keep the
  // row counts of an earlier one.
  detailRow_ = 4;
  summaryRow_ = 1;
}

bool frmrptDisChq::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxCategoryCode && e->key() == Qt::Key_F1) {
    pickCategory();
    // True marks the key as handled; the false below covers the other keys and boxes.
    return true;
  }
  return false;
}

void frmrptDisChq::pickCategory() {
  QStringList row;
  // No lookup comes back for a choice that has none, and row then stays empty, as it does after a
  // database error.
  const std::optional<LookupRequest> r =
      dishonourCategoryLookup(dishonourCategoryOf(CbCategory->currentText()), ctx().FinDb, TxUnitCode->text(),
                              ctx().ProductCode);
  try {
    if (r) row = frmListView::pick(*r);
  } catch (const DbError& e) {
    info(e.text());
  }
  // Without a category, or a choice, the boxes take the empty answer.
  TxCategoryCode->setText(row.value(0));
  // The name has to follow the code, because a changed code clears this box through textChanged.
  // An empty answer leaves just the two leading spaces here.
  TxCategoryName->setText(QStringLiteral("  ") + row.value(1));
}

void frmrptDisChq::ShowReport() {
  // The sheets are reset before the checks, so a refused run leaves them empty and not with the
  // previous report.
  SetSheet();
  // The date is read again at each Show and not kept from the default period, so outstanding
  // generated since then counts.
  const QDate latest = latestDailyOutstanding(Db::shared(), ctx().FinDb, TxUnitCode->text());
  if (!latest.isValid()) {
    critical(kNoDailyOutstandingText);
    DtTo->setFocus();
    return;
  }
  const QDate allowed = latestAllowedTo(latest);
  if (DtTo->date() > allowed) {
    critical(outstandingNotGeneratedText(DtFrom->date(), allowed));
    DtTo->setFocus();
    return;
  }
  // Equal dates pass, so a report for a single day is possible.
  if (DtFrom->date() > DtTo->date()) {
    info(kToBeforeFrom);
    DtTo->setFocus();
    return;
  }
  FBook->sheet().setText(3, 1, dishonourReportTitle(DtFrom->date(), DtTo->date()));
  // All parameters are copied out of the boxes here, since the worker must not read widgets.
  DishonourParams p;
  p.schema = ctx().FinDb;
  p.unit = TxUnitCode->text();
  p.unitName = TxUnitName->text();
  p.product = ctx().ProductCode;
  p.productGroup = ctx().ProductGroupCode;
  // This is the working unit from the context, while p.unit is the one in the box; they differ
  // once the user picks another unit.
  p.holidayUnit = ctx().UnitCode;
  p.category = dishonourCategoryOf(CbCategory->currentText());
  p.categoryCode = TxCategoryCode->text();
  p.from = DtFrom->date();
  p.to = DtTo->date();
  p.threshold = leadingDecimalNumber(TxCount->text());
  // The report is shared by the two steps: the worker fills it, and the window's step writes it
  // once the build is done.
  auto report = std::make_shared<DishonourReport>();
  startBuild([p, report](Db& db, const std::atomic_bool& stop) { *report = buildDishonourReport(db, p, &stop); },
             [this, report] {
               detailRow_ = writeDishonourReport(FBook->sheet(), FBookSummary->sheet(), *report);
               // An empty summary sheet still counts as row 1, the same value that SetSheet gives.
               summaryRow_ = std::max(1, FBookSummary->sheet().lastUsedRow());
               ReportSheet& s = FBook->sheet();
               s.setActiveCell(s.rowCount(), s.columnCount());
             });
}

// Before a report is written, detailRow_ is 4, so the printout gets that row as its end.
void frmrptDisChq::PrintReport() { printDishonourReport(FBook->sheet(), detailRow_); }

void frmrptDisChq::ExportReport() {
  // The tick is read at the time of the export, so either sheet can be exported after one Show
  // without building again.
  const ReportSheet& sheet = ChSummary->isChecked() ? FBookSummary->sheet() : FBook->sheet();
  SheetExport(sheet, {windowTitle() + " " + TxUnitCode->text() + " " +
                          shortDate(DtFrom->date()),
                      4, detailRow_});
}

CIRC_REGISTER_WINDOW(frmrptDisChq);

}  // namespace circ

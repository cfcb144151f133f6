/*
 * Computes the special commission chart of a salary period for the working unit and product, lays
 * it on a sheet and stores it on request. Loading proposes a period; changing a date or a status
 * box empties the sheet and drops the computed chart. Show then reads a fresh chart on a worker,
 * writes it to the sheet and keeps it in shown_, and that kept chart, not the sheet, is what Save
 * hands to the store. Save therefore needs a completed Show with the choices untouched since. The
 * two window classes differ only in object name and variant.
 */
#include "pay/ui/SalaryChartForms.h"

#include <memory>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/SalaryCommissionStore.h"
#include "common/core/NamedColumns.h"
#include "pay/ui/ChartSheet.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Special Commission - BRIVO");
// The trailing space matters: fillChart appends "From " straight after it.
const QString kTitle = QStringLiteral("Special Commission Chart ");

ReportForm::Buttons chartButtons() {
  ReportForm::Buttons b;
  b.show = QStringLiteral("Show - F5");
  b.exportText = QStringLiteral("Export - F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;  // the captions name keys the window never bound
  return b;
}

namespace C = SalaryChartCol;

// Declares the same column numbers for both variants, so fillChart can write one set of cells. In
// Main hidden(2500) gives 0 and in the backup 2500: Opening and Closing receive their figures
// either way, but take no width in Main.
QList<ReportColumn> chartColumns(ChartVariant v) {
  const bool main = v == ChartVariant::Main;
  auto hidden = [&](int width) { return main ? 0 : width; };
  const QString f = QStringLiteral("0.00");
  return namedColumns({
      {C::Code, {"Code", 1750, false, ""}},
      {C::Name, {"Agent Name", 8000, false, ""}},
      {C::Margin, {"Margin", 2000, true, "Copies", f}},
      {C::BillDays, {"Bill", 2000, true, "Days", f}},
      {C::Opening, {"Op. ", hidden(2500), true, "Bal.", f}},
      {C::SaleCopies, {main ? "PO" : "Billed", hidden(2500), true, "Copies", "0"}},
      {C::SaleAmount, {"Bill", hidden(2500), true, "Amount", f}},
      {C::ReturnCopies, {"Ret.", 2500, true, "Copy", f}},
      {C::ReturnAmount, {"Ret.", hidden(2500), true, "Amt.", f}},
      {C::Collectable, {"Collectable", hidden(2500), true, "Amount", f}},
      {C::Receipts, {"Receipt", hidden(2500), true, "Amount", f}},
      {C::Closing, {"Closing", hidden(2500), true, "Bal", f}},
      {C::AverageSale, {"Avg", hidden(2500), true, "Sales", f}},
      {C::AverageReturn, {"Avg", hidden(2500), true, "Rtn", f}},
      {C::Commission, {"Special", 2500, true, "Comm.", f}},
      {C::CommissionCopies, {main ? "SALE " : "Comm ", 2500, true, "Copies", f}},
      {C::CommissionReturns, {"Comm ", 2500, true, "Return", f}},
  });
}
}  // namespace

SalaryChartForm::SalaryChartForm(const QString& name, ChartVariant variant)
    : ReportForm(kCaption, chartButtons()), variant_(variant) {
  setObjectName(name);
  DTFrom = dayBox("DTFrom", this);
  DTTo = dayBox("DTTo", this);
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxPeriod->setReadOnly(true);
  ChActive = named(new QCheckBox(QStringLiteral("Active"), this), "ChActive");
  ChInactive = named(new QCheckBox(QStringLiteral("Inactive"), this), "ChInactive");
  CmSave = named(new QPushButton(QStringLiteral("Save - F8"), this), "CmSave");
  insertButton(1, CmSave);
  CmPrint->hide();
  FBook = named(new ReportSheetView(this), "FBook");
  ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
  LbPercentage = named(new QLabel(QStringLiteral("%"), this), "LbPercentage");
  Label1 = named(new QLabel(QStringLiteral("Saving"), this), "Label1");
  for (QWidget* w : {static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(LbPercentage),
                     static_cast<QWidget*>(Label1)})
    w->hide();  // kept for the layout; no action reports progress on them

  params->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
  params->addWidget(DTFrom, 0, 1);
  params->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(TxPeriod, 1, 0, 1, 4);
  params->addWidget(ChActive, 2, 0, 1, 2);
  params->addWidget(ChInactive, 2, 2, 1, 2);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(14000), twips(9000));

  setEnterMove(DTFrom, CmShow);
  connect(DTFrom, &QDateEdit::dateChanged, this, &SalaryChartForm::periodChanged);
  connect(DTTo, &QDateEdit::dateChanged, this, &SalaryChartForm::periodChanged);
  // clicked comes from the user's action and not from setChecked, so the tick FormLoad sets does
  // not lay the sheet out again.
  connect(ChActive, &QCheckBox::clicked, this, &SalaryChartForm::FormatSheet);
  connect(ChInactive, &QCheckBox::clicked, this, &SalaryChartForm::FormatSheet);
  connect(CmSave, &QPushButton::clicked, this, &SalaryChartForm::CmSave_Click);
}

void SalaryChartForm::FormLoad() {
  const WorkingContext& c = ctx();
  QDate from, to;
  proposeSalaryPeriod(c.UnitCode, SalaryCommissionStore::lastSaved(Db::shared(), c.FinDb, c.UnitCode, c.ProductCode),
                      today(), from, to);
  {
    // Without the blockers the first setDate would run periodChanged with the new start and the
    // old end. They end with this block, and the one call after it covers both dates.
    const QSignalBlocker b1(DTFrom), b2(DTTo);
    DTFrom->setDate(from);
    DTTo->setDate(to);
  }
  periodChanged();
  ChActive->setChecked(true);
  CmSave->setEnabled(false);
}

void SalaryChartForm::periodChanged() {
  TxPeriod->setText(salaryPeriodText(DTFrom->date(), DTTo->date()));
  FormatSheet();
}

// An emptied chart cannot be saved: Save waits for the next Show.
void SalaryChartForm::FormatSheet() {
  // A chart still being read is of the choices just left.
  if (isBuilding()) cancelBuild();
  // Dropped together with the button's enabling, as CmSave_Click also returns at once when shown_
  // is empty.
  shown_.reset();
  CmSave->setEnabled(false);
  sheetRow_ = 5;
  // The code to the bill days stay in view.
  layOutChartSheet(FBook->sheet(), chartColumns(variant_), C::BillDays, kTitle);
}

// The year is checked before anything is cleared, so a refusal leaves the chart on view as it was.
// FormatSheet then stops a read still running before the new one is started.
void SalaryChartForm::ShowReport() {
  if (!yearOpenForChanges()) return;
  FormatSheet();
  const WorkingContext& c = ctx();
  // A copy of the choices, captured by value for the read: the worker touches no widget, and a box
  // changed meanwhile cannot mix into the result.
  SalaryCommissionRequest r{c.FinDb,          c.UnitCode,           c.ProductCode, DTFrom->date(), DTTo->date(),
                             ChActive->isChecked(), ChInactive->isChecked(), variant_};
  // Read on a worker; laid here once read.
  buildAndLay([r](Db& db) { return SalaryCommissionChart::compute(db, r); },
              [this](SalaryCommissionChart& chart) {
                // Laid before the move on the next line, after which chart has no dependable
                // contents.
                fillChart(chart);
                shown_ = std::move(chart);
                CmSave->setEnabled(true);
                ReportSheet& s = FBook->sheet();
                s.setActiveCell(s.rowCount(), s.columnCount());
                if (sheetRow_ == 5) info(QStringLiteral("No Records Found.   "));
              });
}

// Writes one row per agent from row 6 down. Amounts become double only for the cells; the chart
// itself keeps them as Money for the save.
void SalaryChartForm::fillChart(const SalaryCommissionChart& chart) {
  ReportSheet& s = FBook->sheet();
  s.setText(3, 1, kTitle + "From " + chart.request.from.toString("dd-MMM-yyyy") + " To " +
                      chart.request.to.toString("dd-MMM-yyyy"));
  s.raiseRowCount(kChartFirstRow + int(chart.rows.size()));
  int row = 5;
  for (const SalaryCommissionRow& x : chart.rows) {
    ++row;
    s.setText(row, C::Code, x.agentCode);
    s.setText(row, C::Name, x.agentName);
    s.setNumber(row, C::Margin, x.margin);
    s.setNumber(row, C::BillDays, x.billDays);
    s.setNumber(row, C::Opening, x.opBal.toDouble());
    s.setNumber(row, C::SaleCopies, double(x.saleCopies));
    s.setNumber(row, C::SaleAmount, x.saleAmt.toDouble());
    s.setNumber(row, C::ReturnCopies, double(x.retCopies));
    s.setNumber(row, C::ReturnAmount, x.retAmt.toDouble());
    // The last argument goes with the figure as a condition: here that something is collectable,
    // and for the two averages that there are bill days to average over.
    setChartNumber(s, row, C::Collectable, x.collectable.toDouble(), x.collectable > Money());
    s.setNumber(row, C::Receipts, x.receipts.toDouble());
    s.setNumber(row, C::Closing, x.clBal.toDouble());
    setChartNumber(s, row, C::AverageSale, x.avgSale, x.billDays > 0);
    setChartNumber(s, row, C::AverageReturn, x.avgRet, x.billDays > 0);
    s.setNumber(row, C::Commission, x.commission.toDouble());
    s.setNumber(row, C::CommissionCopies, double(x.commCopies));
    s.setNumber(row, C::CommissionReturns, double(x.commReturns));
    s.setText(row, C::Serial, x.serial);
  }
  sheetRow_ = row;
  // The agents' rows styled from the declared columns.
  ReportLayout(ReportLayout::Form::Chart, chartColumns(variant_), ReportLayout::kNoMarkerColumn)
      .styleRows(s, kChartFirstRow, row, ReportFonts::body(RowKind::Detail));
  // Brings the end of a long chart into view: 11 agents end at row 16 and the top row becomes 6,
  // 40 end at row 45 and it becomes 35.
  if (row > 15) s.setTopRow(row - 10);
}

void SalaryChartForm::CmSave_Click() {
  if (hourglassShown() || isBuilding() || !shown_) return;
  if (!askYesNo(QStringLiteral("Are You Sure You Want To Generate Special Commission Chart ?"))) return;
  // Stored on the window's worker (a row an agent of the chart): a save of the same unit and
  // product not yet committed on another workstation is waited for while the window stays live,
  // and Cancel stops the save with nothing of it stored (a stop that came once it had stored is
  // said so, and Save stays off). A database error's text is shown here by the base, as before.
  using Result = SalaryCommissionStore::Result;
  // Shared by the closures below: the worker fills it, and the window reads it once the save has
  // returned.
  auto result = std::make_shared<Result>(Result::Saved);
  // The worker gets its own copy of the chart, with the user and the time taken at the click, so
  // clearing shown_ meanwhile does not alter what is stored.
  startSave(
      [result, chart = *shown_, user = ctx().userIdNumber(), at = now()](Db& db, const std::atomic_bool&) {
        *result = SalaryCommissionStore::save(db, chart, user, at);
      },
      [this, result] {
        if (*result == Result::AlreadySaved) {
          critical(kSalaryPeriodSavedMessage);
          return;
        }
        // The chart stays on view and in shown_, but the button waits for the next Show to enable
        // it.
        CmSave->setEnabled(false);
        info(QStringLiteral("Special Commission Data Saved.   "));
      },
      [this] { CmSave->setEnabled(false); });
}

void SalaryChartForm::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(),
              {kCaption + " " + ctx().UnitCode + " " + DTFrom->date().toString("dd-MMM-yyyy"), 4, sheetRow_, 5});
}

// The variant is fixed here for the window's life; the object name repeats the class name.
frmrptSalary::frmrptSalary() : SalaryChartForm(QStringLiteral("frmrptSalary"), ChartVariant::Main) {}
frmrptSalaryBkup::frmrptSalaryBkup() : SalaryChartForm(QStringLiteral("frmrptSalaryBkup"), ChartVariant::Backup) {}

CIRC_REGISTER_WINDOW(frmrptSalary);
CIRC_REGISTER_WINDOW(frmrptSalaryBkup);

}  // namespace circ

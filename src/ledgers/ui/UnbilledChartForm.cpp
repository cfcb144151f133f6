/*
 * Shows the unbilled chart of the current unit and product for a chosen period. The constructor
 * builds the window and lays out an empty sheet; a changed date or a clicked tick lays it out
 * again, and rows arrive only through Show. ShowReport copies the choices into a request, clears
 * the sheet, checks the dates, then hands buildAndLay a reading step and a step that writes the
 * rows. The row count from that second step is kept for the export.
 */
#include "ledgers/ui/UnbilledChartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/core/UnbilledChart.h"
#include "ledgers/ui/LedgerForm.h"

namespace circ {

frmrptUnbilledChart::frmrptUnbilledChart() : ReportForm(QStringLiteral("Unbilled Chart"), ledgerButtons()) {
  setObjectName("frmrptUnbilledChart");
  // The chart has no print.
  CmPrint->hide();
  CmPrint->setEnabled(false);
  // From the day after the last closed bill (tomorrow when none) up to today.
  const QDate lastBill = ClosedDates(FinalizeType::Bill, WorkingYear::current()).last();
  DTFrom = named(new DateBox(lastBill.isValid() ? lastBill.addDays(1) : today().addDays(1), this), "DTFrom");
  DTTo = named(new DateBox(today(), this), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel("From", this), 0, 0);
  params->addWidget(DTFrom, 0, 1);
  params->addWidget(new QLabel("To", this), 0, 2);
  params->addWidget(DTTo, 0, 3);
  params->addWidget(TxPeriod, 0, 4);
  params->addWidget(ChActive, 0, 5);
  params->addWidget(ChInactive, 0, 6);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  setEnterMove(DTFrom, CmShow);
  resize(1000, 600);

  // The layout reads both date fields and writes to FBook, so it can only run once those widgets
  // exist.
  LayoutUnbilledSheet();
  ChActive->setChecked(true);
  // Called by hand because the date signals are connected only below; without it TxPeriod would
  // open empty.
  periodChanged();
  connect(DTFrom, &QDateEdit::dateChanged, this, &frmrptUnbilledChart::periodChanged);
  connect(DTTo, &QDateEdit::dateChanged, this, &frmrptUnbilledChart::periodChanged);
  // A new choice of agents shows at the next Show; the chart shown so far goes.
  for (QCheckBox* c : {ChActive, ChInactive}) connect(c, &QCheckBox::clicked, this, [this] { LayoutUnbilledSheet(); });
}

// Runs at each change of either date, so the period text and the sheet's headings follow the
// fields, and rows of the earlier period do not stay under the new dates.
void frmrptUnbilledChart::periodChanged() {
  TxPeriod->setText(shortDate(DTFrom->date()) + " To " + shortDate(DTTo->date()));
  LayoutUnbilledSheet();
}

void frmrptUnbilledChart::LayoutUnbilledSheet() {
  layoutUnbilledSheet(FBook->sheet(), ProductName(ctx().ProductCode), ctx().CurrentUnitName, DTFrom->date(),
                      DTTo->date());
}

void frmrptUnbilledChart::ShowReport() {
  // The window's values, taken once.
  const WorkingContext& c = ctx();
  const UnbilledRequest r{c.FinDb, c.UnitCode, c.ProductCode, DTFrom->date(), DTTo->date(), ChActive->isChecked(),
                          ChInactive->isChecked()};
  // Laid out before the dates are checked, so a refused period leaves an empty chart, not the
  // previous one.
  LayoutUnbilledSheet();
  // A From date after To is refused before anything is read (a unit without a closed bill opens
  // on tomorrow to today, so its first Show asks for a From date).
  if (r.from > r.to) {
    info(QStringLiteral("Please check the dates.   "));
    DTFrom->setFocus();
    return;
  }
  // Both steps hold their own copy of the request, so the rows and the dates written with them
  // come from the same choices even if the fields are changed later.
  buildAndLay([r](Db& db) { return readUnbilledChart(db, r); },
              [this, r](const UnbilledChart& chart) {
                // A refusal ends here with its message, and the sheet keeps only its layout.
                if (!chart.refusal.isEmpty()) {
                  info(chart.refusal);
                  return;
                }
                ReportSheet& sheet = FBook->sheet();
                rowCounter_ = writeUnbilledChart(sheet, chart.rows, r.from, r.to);
                // A long chart opens at its end: with the last row at 40, row 30 comes to the top.
                if (rowCounter_ > 15) sheet.setTopRow(rowCounter_ - 10);
                sheet.setActiveCell(std::max(sheet.rowCount(), 1), sheet.columnCount());
                if (rowCounter_ == 5) info(QStringLiteral("No Records Found.   "));
              });
}

void frmrptUnbilledChart::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + ctx().UnitCode + " " + shortDate(DTFrom->date()), 4, rowCounter_});
}

CIRC_REGISTER_WINDOW(frmrptUnbilledChart);

}  // namespace circ

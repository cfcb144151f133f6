/*
 * Lets the user pick months, a stretch of days and products, and fills a report sheet from them.
 * Show lays the sheet out anew and hands a copy of the choices to a build on a worker, which
 * leaves its outcome in a struct shared with the window. summaryBuilt then takes over the last row
 * and the printed rows, which Export and Print read later. A refusal comes back in the same
 * outcome, so its message appears only after the build.
 */
#include "reports/ui/ReceiptSummaryForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/core/BillCycleProducts.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "reports/ui/MisWindowLayout.h"

namespace circ {

frmrptMISReceiptSummary::frmrptMISReceiptSummary()
    : ReportForm(QStringLiteral("MIS - Collection Analysis Summary Report"), Buttons::exportCloseCaptions(true)) {
  setObjectName("frmrptMISReceiptSummary");
  FBook = named(new ReportSheetView(this), "FBook");
  FrProducts = named(new QFrame(this), "FrProducts");
  FrProducts->setFrameShape(QFrame::StyledPanel);
  TickGridOptions grid;
  grid.images = 18;
  grid.minBodyRows = 16;
  Products = new ProductTickGrid("0", "1", FrProducts, grid);
  GrProduct = Products->GrProduct;
  GrProduct->setColumnWidth(1, twips(2300));
  OpSwitch = Products->crossAllSwitch(FrProducts);
  auto* panel = new QGridLayout(FrProducts);
  panel->setContentsMargins(2, 2, 2, 2);
  panel->addWidget(OpSwitch, 0, 0, Qt::AlignTop);
  panel->addWidget(Products, 0, 1);

  // From three months back to today; the day range from the 1st to today's day.
  const QDate now = today();
  // The boxes show only month and year but still hold a full date. addMonths keeps to the length
  // of the month, so 31 May gives the last day of February and not a day in March.
  DtFrom = named(new DateBox(now.addMonths(-3), this), "DtFrom");
  DtTo = named(new DateBox(now, this), "DtTo");
  for (DateBox* d : {DtFrom, DtTo}) d->setDisplayFormat("MMMM-yyyy");
  TxFrom = named(new QLineEdit(QStringLiteral("1"), this), "TxFrom");
  // Two digits here, so the 5th shows as 05 beside the plain 1 in TxFrom.
  TxTo = named(new QLineEdit(now.toString(QStringLiteral("dd")), this), "TxTo");
  for (QLineEdit* box : {TxFrom, TxTo}) {
    box->setAlignment(Qt::AlignCenter);
    selectAllOnFocus(box);
  }
  params->addWidget(new QLabel(QStringLiteral("Month From"), this), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel(QStringLiteral("Date Range From"), this), 0, 2);
  params->addWidget(TxFrom, 0, 3);
  params->addWidget(new QLabel(QStringLiteral("Month To"), this), 1, 0);
  params->addWidget(DtTo, 1, 1);
  params->addWidget(new QLabel(QStringLiteral("To"), this), 0, 4);
  params->addWidget(TxTo, 0, 5);
  params->setColumnStretch(6, 1);
  layOutSheetAndPanel(this, FBook, FrProducts, FrParams);

  // Has to come after FBook and the date boxes, because the layout is made from both dates.
  SetSheet();
  Products->fill(productsOfWorkingBillCycle(ctx().ProductCode, ProductOrder::Priority));
  setEnterMove(DtFrom, DtTo);
  setEnterMove(DtTo, TxFrom);
  setEnterMove(TxFrom, TxTo);
  setEnterMove(TxTo, CmShow);
}

// Also empties the printed rows, so those of an earlier report don't stay behind on a fresh
// layout.
void frmrptMISReceiptSummary::SetSheet() {
  currentRow_ = ReceiptSummary::setSheet(FBook->sheet(), DtFrom->date(), DtTo->date(), ProductName(ctx().ProductCode));
  printRows_.clear();
}

void frmrptMISReceiptSummary::ShowReport() {
  SetSheet();
  // Checked, read and written on a worker into a copy of the sheet laid out here; what it refused
  // is said once it has ended.
  struct Built {
    ReceiptSummaryOutcome out;
    MisPrintRows printRows;
  };
  // Both lambdas hold this pointer, so the outcome lives until the second one has read it, even if
  // ShowReport has returned by then.
  auto built = std::make_shared<Built>();
  // The boxes are read into `p` as the lambda is made, on the window's thread; the build then
  // touches no widget, and later changes in the boxes don't reach it.
  buildSheet(
      FBook->sheet(),
      [built, p = MisSummaryParams{DtFrom->date(), DtTo->date(), TxFrom->text(), TxTo->text(),
                                       Products->tickedProducts(), ProductName(ctx().ProductCode),
                                       WorkingYear::current(), WorkSession::current()}](Db& db, ReportSheet& copy) {
        ReceiptSummary summary(db, p);
        built->out = summary.build(copy);
        built->printRows = summary.printRows();
        return built->out.currentRow;
      },
      [this, built](int) { summaryBuilt(built->out, built->printRows); });
}

// The row and the printed rows are taken over on a refusal too. Refused dates or days put the
// focus in the box to correct; with no products only the message appears.
void frmrptMISReceiptSummary::summaryBuilt(const ReceiptSummaryOutcome& out, const MisPrintRows& printRows) {
  ReportSheet& s = FBook->sheet();
  currentRow_ = out.currentRow;
  printRows_ = printRows;
  switch (out.refusal) {
    case SummaryRefusal::None: break;
    case SummaryRefusal::Dates:
      info(ReceiptSummary::kDatesRefused);
      DtTo->setFocus();
      break;
    case SummaryRefusal::FromDay:
      info(ReceiptSummary::kFromDayRefused);
      TxFrom->setFocus();
      break;
    case SummaryRefusal::ToDay:
      info(ReceiptSummary::kToDayRefused);
      TxTo->setFocus();
      break;
    case SummaryRefusal::NoProducts: critical(ReceiptSummary::kNoProducts); break;
  }
  s.setActiveCell(s.rowCount(), s.columnCount());
}

void frmrptMISReceiptSummary::PrintReport() {
  printMisSheet(FBook->sheet(), ReceiptSummary::columns(DtFrom->date(), DtTo->date()), printRows_,
                MisPrintForm::OnePage);
}

void frmrptMISReceiptSummary::ExportReport() {
  SheetExport(FBook->sheet(), {ReceiptSummary::exportName(windowTitle(), ctx().UnitCode, DtFrom->date()), 4, currentRow_});
}

CIRC_REGISTER_WINDOW(frmrptMISReceiptSummary);

}  // namespace circ

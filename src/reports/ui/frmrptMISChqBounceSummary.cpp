/*
 * Lays out a parameter row above a report sheet and fills the sheet with a bounce chart for the
 * chosen dates. ShowReport reads the controls into plain parameters and hands the query to
 * startBuild, whose second callback writes the finished report into the sheet. currentRow_ ties
 * the steps together: SetSheet puts it back to 4, a written chart moves it, and Print and Export
 * read it.
 */
#include "reports/ui/frmrptMISChqBounceSummary.h"

#include <QDateEdit>
#include <QLabel>
#include <QGridLayout>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "reports/core/BounceChart.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

ReportForm::Buttons chartButtons() {
  ReportForm::Buttons b = ReportForm::Buttons::exportCloseCaptions(true);
  // A print during a Show prints the sheet as far as it stands.
  b.printWhileBuilding = true;
  return b;
}

}  // namespace

frmrptMISChqBounceSummary::frmrptMISChqBounceSummary()
    : ReportForm(QStringLiteral("MIS -Cheque Bounce Summary Report"), chartButtons()) {
  setObjectName("frmrptMISChqBounceSummary");
  Label1 = named(new QLabel(QStringLiteral("Month From"), this), "Label1");
  Label2 = named(new QLabel(QStringLiteral("Month To"), this), "Label2");
  // Five calendar months back, the day kept (or the shorter month's last day).
  DtFrom = dayBox("DtFrom", this);
  DtFrom->setDate(today().addMonths(-5));
  DtTo = dayBox("DtTo", this);
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(Label1, 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(Label2, 0, 2);
  params->addWidget(DtTo, 0, 3);
  params->setColumnStretch(4, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  resize(1000, 600);
  // Comes last because SetSheet reads both date boxes and FBook, which must exist by then.
  SetSheet();
}

void frmrptMISChqBounceSummary::SetSheet() {
  setBounceChartSheet(FBook->sheet(), DtFrom->date(), DtTo->date(), ProductName(ctx().ProductCode));
  currentRow_ = 4;
}

void frmrptMISChqBounceSummary::ShowReport() {
  // Runs before the range test, so a refused range also puts currentRow_ back to 4.
  SetSheet();
  if (DtFrom->date() > DtTo->date()) {
    info(kToBeforeFrom);
    DtTo->setFocus();
    return;
  }
  const QString productName = ProductName(ctx().ProductCode);
  FBook->sheet().setText(3, 1, bounceChartTitle(DtFrom->date(), DtTo->date(), productName));
  // The build callback captures p and not `this`, so the worker never reads a widget or the
  // context; whatever the query needs has to be copied in here.
  ChartParams p;
  p.schema = ctx().FinDb;
  p.product = ctx().ProductCode;
  p.units = unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId);
  p.from = DtFrom->date();
  p.to = DtTo->date();
  // Shared by both callbacks: the first fills it, the second reads it, and it lives until the last
  // of them is gone.
  auto report = std::make_shared<BounceChartReport>();
  startBuild([p, report](Db& db, const std::atomic_bool& stop) { *report = buildBounceChart(db, p, &stop); },
             [this, report] {
               ReportSheet& s = FBook->sheet();
               currentRow_ = writeBounceChart(s, *report);
               s.setActiveCell(s.rowCount(), s.columnCount());
             });
}

void frmrptMISChqBounceSummary::PrintReport() { printBounceChart(FBook->sheet(), currentRow_); }

void frmrptMISChqBounceSummary::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + ctx().UnitCode + " " +
                                   shortDate(DtFrom->date()),
                               4, currentRow_});
}

CIRC_REGISTER_WINDOW(frmrptMISChqBounceSummary);

}  // namespace circ

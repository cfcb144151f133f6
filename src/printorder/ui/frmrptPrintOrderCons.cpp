/*
 * Fills one sheet with the print order of a date range, for stalls only if the box is ticked. The
 * base form supplies the dates and the sheet; layOut draws the empty columns, and build reads the
 * figures and writes them. Both choose the evening paper's columns by the same test on the working
 * product, so the two must change together.
 */
#include "printorder/ui/frmrptPrintOrderCons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentRecord.h"
#include "printorder/core/PrintOrderRangeSheets.h"

namespace circ {

frmrptPrintOrderCons::frmrptPrintOrderCons() : PrintOrderRangeForm(QStringLiteral("Consolidated Print Order Report")) {
  setObjectName("frmrptPrintOrderCons");
  ChStall = named(new QCheckBox("Stall Only"), "ChStall");
  params->addWidget(ChStall, 2, 1);
}

void frmrptPrintOrderCons::layOut() { layOutConsolidated(FBookPO->sheet(), ctx().ProductCode == kEveningPaper); }

void frmrptPrintOrderCons::build() {
  const QDate from = DtFrom->date();
  // The first lambda runs on a worker, so it takes copies of the box values and the context; only
  // the second touches the form.
  buildAndLay(
      [from, to = DtTo->date(), stalls = ChStall->isChecked(), year = WorkingYear::current(),
       session = WorkSession::current()](Db& db) {
        return computeConsolidatedPrintOrder(db, from, to, stalls, year, session);
      },
      [this, from](const ConsolidatedPrintOrder& report) {
        if (report.fromHoliday) {
          info(kHolidayText);
          setRowCounter(4);
          return;
        }
        setRowCounter(fillConsolidated(FBookPO->sheet(), ctx().ProductCode == kEveningPaper, report, from));
      });
}

CIRC_REGISTER_WINDOW(frmrptPrintOrderCons);

}  // namespace circ

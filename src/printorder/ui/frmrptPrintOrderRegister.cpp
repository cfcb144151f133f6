/*
 * Fills one sheet with the working unit's print order over a date range. layOut puts the unit's
 * name and both dates in the heading, and build reads the rows on a worker and hands them to
 * fillRegister, which gives back the new row counter. The evening paper's columns are chosen by
 * the same test in both.
 */
#include "printorder/ui/frmrptPrintOrderRegister.h"

#include <QDateEdit>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentRecord.h"
#include "printorder/core/PrintOrderRangeSheets.h"

namespace circ {

frmrptPrintOrderRegister::frmrptPrintOrderRegister()
    : PrintOrderRangeForm(QStringLiteral("Print Order Register Report")) {
  setObjectName("frmrptPrintOrderRegister");
}

void frmrptPrintOrderRegister::layOut() {
  layOutRegister(FBookPO->sheet(), ctx().ProductCode == kEveningPaper, UnitName(WorkingYear::current(), ctx().UnitCode),
                 DtFrom->date(), DtTo->date());
}

void frmrptPrintOrderRegister::build() {
  buildAndLay(
      [from = DtFrom->date(), to = DtTo->date(), year = WorkingYear::current(), session = WorkSession::current()](
          Db& db) { return computePrintOrderRegister(db, from, to, year, session); },
      [this](const PrintOrderRegister& report) {
        // With the holiday flag set no rows are written, and the counter goes to 4 instead of
        // keeping the value of an earlier report.
        if (report.fromHoliday) {
          info(kHolidayText);
          setRowCounter(4);
          return;
        }
        setRowCounter(fillRegister(FBookPO->sheet(), ctx().ProductCode == kEveningPaper, report));
      });
}

CIRC_REGISTER_WINDOW(frmrptPrintOrderRegister);

}  // namespace circ

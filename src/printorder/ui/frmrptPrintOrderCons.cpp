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

int frmrptPrintOrderCons::build() {
  const QDate from = DtFrom->date();
  const ConsolidatedPrintOrder report =
      computeConsolidatedPrintOrder(Db::shared(), from, DtTo->date(), ChStall->isChecked());
  if (report.fromHoliday) {
    info(kHolidayText);
    return 4;
  }
  return fillConsolidated(FBookPO->sheet(), report, from);
}

CIRC_REGISTER_WINDOW(frmrptPrintOrderCons);

}  // namespace circ

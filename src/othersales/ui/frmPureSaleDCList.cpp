#include "othersales/ui/frmPureSaleDCList.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/DropDetails.h"

namespace circ {

frmPureSaleDCList::frmPureSaleDCList()
    : DrillListForm("Pure Sales Drop Details",
                    {{"Sl No", 1500},
                     {"Sale Type", 5000},
                     {"Code ", 2500},
                     {"Agent Name", 6000},
                     {"Location", 4500},
                     {"Phone", 6500},
                     {"Copies", 2000},
                     {"Subscriber Code", 3500},
                     {"Subscriber Name ", 6500},
                     {"Address", 8800},
                     {"Phone", 4500},
                     {"Unit", 3000},
                     {"Region", 8000},
                     {"Promoter", 8000}},
                    3) {
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, headingLabel("Pure Sales - Drop List", this));
}

QString frmPureSaleDCList::openingTitle() const { return "Other Sales List      " + ctx().UnitCode; }

QString frmPureSaleDCList::listTitle(const DrillFilter& f) const {
  return ctx().UnitCode + " / CANVASSED ON " + shortDate(f.from);
}

std::function<DrillListForm::Lay(Db&)> frmPureSaleDCList::reader(const DrillFilter& f) {
  return [this, f, year = WorkingYear::current()](Db& db) -> Lay {
    return [this, rows = droppedCopies(db, f, year)] { fill(rows); };
  };
}

void frmPureSaleDCList::fill(const QList<DroppedCopiesRow>& rows) {
  ReportSheet& s = FbScheme->sheet();
  QString previous;
  bool first = true;
  int serial = 0;
  for (const DroppedCopiesRow& r : rows) {
    if (first || r.groupKey != previous) group(r.groupName);
    first = false;
    previous = r.groupKey;
    const int row = record({QString::number(++serial), r.copyName, r.agentCode, r.agentName, r.agentLocation,
                            r.agentPhone, QString::number(r.minus), r.subCode, r.subName, r.subAddress, r.subPhone,
                            r.unit, r.region, r.promoter},
                           {7});
    const SheetRange copies = SheetRange::cell(row, 7);
    s.setFont(copies, arial8(true));
    s.setAlignment(copies, HAlign::Centre, VAlign::Centre, true);
    s.setCellBorders(copies);
    s.setFill(copies, 0x80FF80);
  }
}

CIRC_REGISTER_WINDOW(frmPureSaleDCList);

}  // namespace circ

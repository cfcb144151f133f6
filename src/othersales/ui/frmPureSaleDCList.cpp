#include "othersales/ui/frmPureSaleDCList.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/DropDetails.h"

namespace circ {

frmPureSaleDCList::frmPureSaleDCList()
    : DrillListForm("Pure Sales Drop Details",
                    namedLooks<QPair<QString, int>>({{PureSaleDropCol::SlNo, {"Sl No", 1500}},
                                                     {PureSaleDropCol::SaleType, {"Sale Type", 5000}},
                                                     {PureSaleDropCol::AgentCode, {"Code ", 2500}},
                                                     {PureSaleDropCol::AgentName, {"Agent Name", 6000}},
                                                     {PureSaleDropCol::Location, {"Location", 4500}},
                                                     {PureSaleDropCol::AgentPhone, {"Phone", 6500}},
                                                     {PureSaleDropCol::Copies, {"Copies", 2000}},
                                                     {PureSaleDropCol::SubCode, {"Subscriber Code", 3500}},
                                                     {PureSaleDropCol::SubName, {"Subscriber Name ", 6500}},
                                                     {PureSaleDropCol::Address, {"Address", 8800}},
                                                     {PureSaleDropCol::SubPhone, {"Phone", 4500}},
                                                     {PureSaleDropCol::Unit, {"Unit", 3000}},
                                                     {PureSaleDropCol::Region, {"Region", 8000}},
                                                     {PureSaleDropCol::Promoter, {"Promoter", 8000}}}),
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
    namespace C = PureSaleDropCol;
    QStringList cells(C::Promoter);
    const auto at = [&cells](int column) -> QString& { return cells[column - 1]; };
    at(C::SlNo) = QString::number(++serial);
    at(C::SaleType) = r.copyName;
    at(C::AgentCode) = r.agentCode;
    at(C::AgentName) = r.agentName;
    at(C::Location) = r.agentLocation;
    at(C::AgentPhone) = r.agentPhone;
    at(C::Copies) = QString::number(r.minus);
    at(C::SubCode) = r.subCode;
    at(C::SubName) = r.subName;
    at(C::Address) = r.subAddress;
    at(C::SubPhone) = r.subPhone;
    at(C::Unit) = r.unit;
    at(C::Region) = r.region;
    at(C::Promoter) = r.promoter;
    const int row = record(cells, {C::Copies});
    const SheetRange copies = SheetRange::cell(row, C::Copies);
    s.setFont(copies, arial8(true));
    s.setAlignment(copies, HAlign::Centre, VAlign::Centre, true);
    s.setCellBorders(copies);
    s.setFill(copies, 0x80FF80);
  }
}

CIRC_REGISTER_WINDOW(frmPureSaleDCList);

}  // namespace circ

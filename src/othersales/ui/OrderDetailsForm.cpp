#include "othersales/ui/OrderDetailsForm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/OrderDetails.h"

namespace circ {

namespace {

QList<QPair<QString, int>> orderColumns(bool dropped) {
  QList<QPair<QString, int>> c = {
      {"Sl No", 1500},          {"Sale Type", 5000},     {"Code", 3500},           {"Status", 3500},
      {"Canvassed Date", 3500}, {"Created Date", 3500},  {"Subscriber Name ", 4500}, {"Address", 8800},
      {"Phone", 4500},          {"Copies", 1500},        {"Start Date", 4000},     {"Agent Code", 3800},
      {"Agent Name", 6800},     {"Status", 1800},        {"Remarks", 5000},        {"Sl No", 5000},
      {"Canvassed By", 7000},   {"Department", 7000},    {"Serviced By", 7000},    {"Department", 7000},
      {"Status By", 3000},      {"Status Date", 3000},   {"CRM Comments", 15000},  {"Updated by", 3000},
      {"Updated Time", 3000},   {"CIRC Comments", 15000}, {"Updated by", 3000},    {"Updated Time", 3000},
      {"Unit", 3000},           {"Region", 8000},        {"Promoter", 8000},       {"Type", 3000}};
  if (dropped) {
    c.removeLast();
    c.remove(18, 2);
  }
  return c;
}

QString statusText(const OrderDetailRow& r, bool dropped) {
  if (r.crmFlag == 1 && r.startFlag == 0) return "APPROVED";
  if (r.crmFlag == 1 && r.startFlag == 1) {
    if (!dropped) return "BILLED";
    return r.copies > 0 ? "BILLED" : r.copies == 0 ? "Paused" : QString();
  }
  if (r.crmFlag == 2) return "REJECTED";
  if (r.crmFlag == 4) return "PENDING";
  return {};
}

}  // namespace

OrderDetailsForm::OrderDetailsForm(const QString& caption, const QString& heading, bool dropped)
    : DrillListForm(caption, orderColumns(dropped), 3), dropped_(dropped) {
  auto* label = named(new QLabel(heading, this), "Label3");
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, label);
}

QString OrderDetailsForm::openingTitle() const { return "Other Sales List      " + ctx().UnitCode; }

QString OrderDetailsForm::listTitle(const DrillFilter& f) const {
  if (f.selectionType == "CAN") return ctx().UnitCode + " / CANVASSED ON " + shortDate(f.from);
  if (f.selectionType == "CREATE") return ctx().UnitCode + " / CREATED ON " + shortDate(f.from);
  return ctx().UnitCode;
}

std::function<DrillListForm::Lay(Db&)> OrderDetailsForm::reader(const DrillFilter& f) {
  return [this, f, dropped = dropped_, year = WorkingYear::current()](Db& db) -> Lay {
    return [this, f, rows = orderDetails(db, f, dropped, year)] { fill(f, rows); };
  };
}

void OrderDetailsForm::fill(const DrillFilter& f, const QList<OrderDetailRow>& rows) {
  ReportSheet& s = FbScheme->sheet();
  const bool byUnit = drillRows(f) == DrillRows::Unit;
  QString previous;
  int serial = 0;
  for (const OrderDetailRow& r : rows) {
    if (!r.groupKey.isEmpty() && r.groupKey != previous) {
      // The sales charts' list heads its unit groups with the code, the drop list with the name.
      group(byUnit && !dropped_ ? r.groupKey : r.groupName);
      previous = r.groupKey;
    }
    const QStringList& c = r.cells;
    QStringList row{QString::number(++serial), c[0], c[1], statusText(r, dropped_), c[2], c[3], c[4], c[5], c[6],
                    c[7], c[8], c[9], c[10], r.copies == 0 ? "Paused" : "Live", c[11], c[12], c[13], c[14]};
    if (!dropped_) row << c[15] << c[16];
    row << c.mid(17, 11);
    if (!dropped_) row << (r.type == 0 ? "Fresh" : r.type == 1 ? "Retained" : QString());
    const int at = record(row);
    const Rgb colour = r.crmFlag == 1 ? 0x0000FF : r.crmFlag == 2 ? 0xFF0000 : r.crmFlag == 4 ? 0x808000 : 0;
    if (colour) s.setFont(SheetRange::cell(at, 3), arial8(true, colour));
  }
}

CIRC_REGISTER_WINDOW(frmOtherSalesDetails);
CIRC_REGISTER_WINDOW(frmOSDropDetails);

}  // namespace circ

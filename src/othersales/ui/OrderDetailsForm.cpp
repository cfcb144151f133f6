/*
 * Reads the orders behind a chart figure and writes them as grouped rows, for a sales list of 32
 * columns and a drop list of 29. reader() takes what the worker needs, the worker runs
 * orderDetails(), and fill() then writes the result through the base's group() and record().
 * Headings and rows are both built at full width by the OrderDetailsCol numbers and cut by the
 * same helper, which keeps them aligned.
 */
#include "othersales/ui/OrderDetailsForm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/OrderDetails.h"

namespace circ {

namespace {

// The drop list's columns out of the sales list's.
template <class List>
void dropListColumns(List& columns) {
  // The last column goes first, so the position of the servicer pair is still valid. Type is entry
  // 31 of 32; with the pair removed before it, only 30 entries would be left and the index would
  // be out of range. Afterwards StatusBy has moved from column 21 to 19.
  columns.removeAt(OrderDetailsCol::Type - 1);
  columns.remove(OrderDetailsCol::ServicedBy - 1, 2);
}

// The enum numbers are valid for the full list only. Once the drop list is cut, columns after
// CanvasserDepartment no longer stand at their enum position.
QList<ReportColumn> orderColumns(bool dropped) {
  namespace C = OrderDetailsCol;
  QList<ReportColumn> c = namedColumns({{C::SlNo, {"Sl No", 1500}},
                                        {C::SaleType, {"Sale Type", 5000}},
                                        {C::Code, {"Code", 3500}},
                                        {C::Status, {"Status", 3500}},
                                        {C::CanvassedDate, {"Canvassed Date", 3500}},
                                        {C::CreatedDate, {"Created Date", 3500}},
                                        {C::SubName, {"Subscriber Name ", 4500}},
                                        {C::Address, {"Address", 8800}},
                                        {C::Phone, {"Phone", 4500}},
                                        {C::Copies, {"Copies", 1500}},
                                        {C::StartDate, {"Start Date", 4000}},
                                        {C::AgentCode, {"Agent Code", 3800}},
                                        {C::AgentName, {"Agent Name", 6800}},
                                        {C::LiveStatus, {"Status", 1800}},
                                        {C::SubCode, {"Remarks", 5000}},
                                        {C::RegNo, {"Sl No", 5000}},
                                        {C::CanvassedBy, {"Canvassed By", 7000}},
                                        {C::CanvasserDepartment, {"Department", 7000}},
                                        {C::ServicedBy, {"Serviced By", 7000}},
                                        {C::ServicerDepartment, {"Department", 7000}},
                                        {C::StatusBy, {"Status By", 3000}},
                                        {C::StatusDate, {"Status Date", 3000}},
                                        {C::CrmComments, {"CRM Comments", 15000}},
                                        {C::CrmUpdatedBy, {"Updated by", 3000}},
                                        {C::CrmUpdatedTime, {"Updated Time", 3000}},
                                        {C::CircComments, {"CIRC Comments", 15000}},
                                        {C::CircUpdatedBy, {"Updated by", 3000}},
                                        {C::CircUpdatedTime, {"Updated Time", 3000}},
                                        {C::Unit, {"Unit", 3000}},
                                        {C::Region, {"Region", 8000}},
                                        {C::Promoter, {"Promoter", 8000}},
                                        {C::Type, {"Type", 3000}}});
  if (dropped) dropListColumns(c);
  return c;
}

// crmFlag decides first, and startFlag only splits the value 1. With both at 1, the sales list
// gives BILLED whatever the copies, while the drop list gives BILLED for 5 copies, Paused for 0
// and nothing for a negative count. Flags outside these cases, such as crmFlag 0 or 3, leave the
// cell blank.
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
  // The cast relies on the base constructor having installed a QVBoxLayout. Index 0 puts the
  // heading above the sheet.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, label);
}

QString OrderDetailsForm::openingTitle() const { return "Other Sales List      " + ctx().UnitCode; }

// Only the filter's first day is shown. A selection type other than these two gives the unit code
// alone.
QString OrderDetailsForm::listTitle(const DrillFilter& f) const {
  if (f.selectionType == "CAN") return ctx().UnitCode + " / CANVASSED ON " + shortDate(f.from);
  if (f.selectionType == "CREATE") return ctx().UnitCode + " / CREATED ON " + shortDate(f.from);
  return ctx().UnitCode;
}

// The filter, the drop flag and the working year are copied while still on the window's thread, so
// the worker depends on neither the window's members nor a later change of year. The inner
// function owns the rows read and touches the sheet only when it is run.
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
    // A heading is written whenever the key differs from the last one, so the rows must arrive
    // sorted by group: keys A, A, B, A would give three headings. A row with an empty key gets no
    // heading and stays under the one before it.
    if (!r.groupKey.isEmpty() && r.groupKey != previous) {
      // The sales charts' list heads its unit groups with the code, the drop list with the name.
      group(byUnit && !dropped_ ? r.groupKey : r.groupName);
      previous = r.groupKey;
    }
    namespace C = OrderDetailsCol;
    namespace T = OrderCell;
    // Starts as 32 empty texts, so a column that is not set below stays blank and every enum
    // number is a valid position.
    QStringList row(C::Type);
    const auto cell = [&row](int column) -> QString& { return row[column - 1]; };
    // The columns that show an order's text as it was read.
    static const QList<std::pair<int, int>> texts = {
        {C::SaleType, T::SaleType}, {C::Code, T::Code}, {C::CanvassedDate, T::Canvassed}, {C::CreatedDate, T::Created},
        {C::SubName, T::SubName}, {C::Address, T::Address}, {C::Phone, T::Phone}, {C::Copies, T::Copies},
        {C::StartDate, T::StartDate}, {C::AgentCode, T::AgentCode}, {C::AgentName, T::AgentName},
        {C::SubCode, T::SubCode}, {C::RegNo, T::RegNo}, {C::CanvassedBy, T::CanvassedBy},
        {C::CanvasserDepartment, T::CanvasserDepartment}, {C::ServicedBy, T::ServicedBy},
        {C::ServicerDepartment, T::ServicerDepartment}, {C::StatusBy, T::StatusBy}, {C::StatusDate, T::StatusDate},
        {C::CrmComments, T::CrmComments}, {C::CrmUpdatedBy, T::CrmUpdatedBy}, {C::CrmUpdatedTime, T::CrmUpdatedTime},
        {C::CircComments, T::CircComments}, {C::CircUpdatedBy, T::CircUpdatedBy},
        {C::CircUpdatedTime, T::CircUpdatedTime}, {C::Unit, T::Unit}, {C::Region, T::Region},
        {C::Promoter, T::Promoter}};
    for (const auto& [column, text] : texts) cell(column) = r.cells.value(text);
    // The serial runs on across group headings; it does not restart at 1 for each group.
    cell(C::SlNo) = QString::number(++serial);
    cell(C::Status) = statusText(r, dropped_);
    // This second Status column goes by the copies alone, so a rejected order with 2 copies reads
    // REJECTED in column 4 and Live in column 14.
    cell(C::LiveStatus) = r.copies == 0 ? "Paused" : "Live";
    cell(C::Type) = r.type == 0 ? "Fresh" : r.type == 1 ? "Retained" : QString();
    // Must follow the last use of cell(): on the shortened row, cell(C::Type) would reach past the
    // end.
    if (dropped_) dropListColumns(row);
    const int at = record(row);
    // Comes after record(), which sets the font of the whole row and would undo the colour. Zero
    // stands for no colour and leaves the plain font. C::Code is column 3, before the removed
    // columns, so it fits both lists.
    const Rgb colour = r.crmFlag == 1 ? 0x0000FF : r.crmFlag == 2 ? 0xFF0000 : r.crmFlag == 4 ? 0x808000 : 0;
    if (colour) s.setFont(SheetRange::cell(at, C::Code), arial8(true, colour));
  }
}

CIRC_REGISTER_WINDOW(frmOtherSalesDetails);
CIRC_REGISTER_WINDOW(frmOSDropDetails);

}  // namespace circ

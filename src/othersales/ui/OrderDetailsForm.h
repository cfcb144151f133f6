#pragma once
// The orders behind a chart figure, one row per order under region, promoter or unit headings:
// the details of the sales copy charts and, without the servicer and type columns and for
// dropped orders only, those of the orders drop chart.
#include "othersales/core/OrderDetails.h"
#include "othersales/ui/DrillListForm.h"

namespace circ {

// The sales list's columns; the drop list has them without the servicer's two and the type.
// Some headings name other than what stands below them ("Remarks" over the subscriber code,
// "Sl No" over the registration number), as the office knows them.
namespace OrderDetailsCol {
enum : int {
  SlNo = 1, SaleType, Code, Status, CanvassedDate, CreatedDate, SubName, Address, Phone, Copies, StartDate, AgentCode,
  AgentName, LiveStatus, SubCode, RegNo, CanvassedBy, CanvasserDepartment, ServicedBy, ServicerDepartment, StatusBy,
  StatusDate, CrmComments, CrmUpdatedBy, CrmUpdatedTime, CircComments, CircUpdatedBy, CircUpdatedTime, Unit, Region,
  Promoter, Type
};
}  // namespace OrderDetailsCol

class OrderDetailsForm : public DrillListForm {
  Q_OBJECT
 protected:
  // `dropped`: the drop chart's list (29 columns, dropped orders only).
  OrderDetailsForm(const QString& caption, const QString& heading, bool dropped);

  QString openingTitle() const override;
  QString listTitle(const DrillFilter& f) const override;
  std::function<Lay(Db& db)> reader(const DrillFilter& f) override;

 private:
  // Writes the orders read from row 5.
  void fill(const DrillFilter& f, const QList<OrderDetailRow>& rows);
  bool dropped_;
};

class frmOtherSalesDetails : public OrderDetailsForm {
  Q_OBJECT
 public:
  frmOtherSalesDetails() : OrderDetailsForm("Other Sales", "Other Sales List", false) {}
};

class frmOSDropDetails : public OrderDetailsForm {
  Q_OBJECT
 public:
  frmOSDropDetails() : OrderDetailsForm("Other Sales Drop Details", "Other Sales - Drop List", true) {}
};

}  // namespace circ

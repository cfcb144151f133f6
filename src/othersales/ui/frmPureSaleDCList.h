#pragma once
// The minus amendments behind one figure of the copies drop chart, grouped by region,
// promoter or unit.
#include "othersales/core/DropDetails.h"
#include "othersales/ui/DrillListForm.h"

namespace circ {

// The drop list's columns; the copies dropped are the figure the row stands for.
namespace PureSaleDropCol {
enum : int {
  SlNo = 1, SaleType, AgentCode, AgentName, Location, AgentPhone, Copies, SubCode, SubName, Address, SubPhone, Unit,
  Region, Promoter
};
}  // namespace PureSaleDropCol

class frmPureSaleDCList : public DrillListForm {
  Q_OBJECT
 public:
  frmPureSaleDCList();

 protected:
  QString openingTitle() const override;
  QString listTitle(const DrillFilter& f) const override;
  std::function<Lay(Db& db)> reader(const DrillFilter& f) override;

 private:
  // The looks of the list's heading and record rows, as the drill-down lists write them.
  static DropListLooks looks();
};

}  // namespace circ

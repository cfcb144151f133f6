#pragma once
// The minus amendments behind one figure of the copies drop chart, grouped by region,
// promoter or unit.
#include "othersales/ui/DrillListForm.h"

namespace circ {

class frmPureSaleDCList : public DrillListForm {
  Q_OBJECT
 public:
  frmPureSaleDCList();

 protected:
  QString openingTitle() const override;
  QString listTitle(const DrillFilter& f) const override;
  void fill(const DrillFilter& f) override;
};

}  // namespace circ

#pragma once
#include "common/ui/PriorityReorderForm.h"

namespace circ {

// The order of the areas of the working unit and product.
class frmAreaPriority : public PriorityReorderForm {
  Q_OBJECT
 public:
  explicit frmAreaPriority(QWidget* parent = nullptr);

 protected:
  PriorityTarget target() const override;
};

}  // namespace circ

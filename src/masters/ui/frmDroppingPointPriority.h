#pragma once
// The delivery order of the dropping points of a route: the route is chosen in a tree of the
// working unit's and product's routes, its points are moved up and down, renumbered from the
// route's base (3.00001, 3.00002 ... for the third route) and saved.
#include "common/ui/PriorityReorderForm.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace circ {

class frmDroppingPointPriority : public PriorityReorderForm {
  Q_OBJECT
 public:
  explicit frmDroppingPointPriority(QWidget* parent = nullptr);

  // A click on a node of the tree: a route becomes the list's route; the root does nothing.
  void TvDropPoint_Click(QTreeWidgetItem* node);
  // The list of the route in TxVehicleCode, read again.
  void FillDropPointGrid() { FillList(); }

  QTreeWidget* TvDropPoint;
  QLineEdit* TxVehicleCode;
  QLineEdit* TxVehicleName;

  // The key of a node: "R" for the root, the route's code for a route.
  static constexpr int KeyRole = Qt::UserRole;

 protected:
  PriorityTarget target() const override;
};

}  // namespace circ

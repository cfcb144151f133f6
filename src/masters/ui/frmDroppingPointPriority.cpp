#include "masters/ui/frmDroppingPointPriority.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/DropPointPriority.h"

namespace circ {

frmDroppingPointPriority::frmDroppingPointPriority(QWidget* parent)
    : PriorityReorderForm("Dropping Point Priority", "Reset Dropping Point Priority", {QString(), QString()}, parent) {
  setObjectName("frmDroppingPointPriority");
  TvDropPoint = named(new QTreeWidget(this), "TvDropPoint");
  TvDropPoint->setColumnCount(1);
  TvDropPoint->header()->hide();
  TvDropPoint->setMinimumWidth(twips(3000));
  sidePanel()->addWidget(TvDropPoint);

  TxVehicleCode = named(new QLineEdit(this), "TxVehicleCode");
  TxVehicleName = named(new QLineEdit(this), "TxVehicleName");
  TxVehicleCode->setReadOnly(true);
  TxVehicleName->setReadOnly(true);
  selectAllOnFocus(TxVehicleCode);
  auto* route = new QHBoxLayout;
  route->addWidget(new QLabel("Route", this));
  route->addWidget(TxVehicleCode);
  route->addWidget(TxVehicleName, 1);
  topRow()->addLayout(route);

  // The name shown belongs to the code shown.
  connect(TxVehicleCode, &QLineEdit::textChanged, TxVehicleName, [this] { TxVehicleName->clear(); });
  connect(TvDropPoint, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TvDropPoint_Click(node); });
  // Enter in the route box reads the route's list again, dropping unsaved moves.
  connect(TxVehicleCode, &QLineEdit::returnPressed, this, &frmDroppingPointPriority::FillDropPointGrid);

  auto* root = new QTreeWidgetItem(TvDropPoint, {"ROUTE"});
  root->setData(0, KeyRole, "R");
  try {
    for (const Route& r : routesByName(WorkingYear::current())) {
      auto* node = new QTreeWidgetItem(root, {r.name});
      node->setData(0, KeyRole, r.code);
    }
  } catch (const DbError& e) {
    info(e.text());
  }
  root->setExpanded(true);
}

void frmDroppingPointPriority::TvDropPoint_Click(QTreeWidgetItem* node) {
  // The route a save works on stays chosen until it has ended.
  if (!node || !node->parent() || isSaving()) return;
  TxPriority->setText(routePriorityBase(node->parent()->indexOfChild(node) + 1));
  TxVehicleCode->setText(node->data(0, KeyRole).toString());
  TxVehicleName->setText(node->text(0));
  FillDropPointGrid();
  PBar->setValue(0);
}

PriorityTarget frmDroppingPointPriority::target() const {
  return dropPointPriorityTarget(WorkingYear::current(), TxVehicleCode->text());
}

CIRC_REGISTER_WINDOW(frmDroppingPointPriority);

}  // namespace circ

#pragma once
// The dropping points of the working unit and product, each on a route and served by a
// sub-edition; codes from the unit's series ROUTE_<unit>. Their order is set elsewhere.
#include "common/ui/MasterForm.h"

namespace circ {

class frmDroppingPointMaster : public MasterForm {
  Q_OBJECT
 public:
  frmDroppingPointMaster();
  QLineEdit* TxCode;
  QLineEdit* TxName;
  QLineEdit* TxMalayalamDropPoint;
  QLineEdit* TxVehicle;
  QLineEdit* TxVehicleName;
  QLineEdit* TxRouteCode;
  QLineEdit* TxRouteName;
  GridView* GrDropPoint;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;
  void rememberLoaded() override;

 private:
  QString oldRoute_;
};

}  // namespace circ

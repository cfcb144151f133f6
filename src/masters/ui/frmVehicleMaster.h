#pragma once
// The routes of the working unit and product: name, Malayalam name, vehicle number, start time
// and type; codes from the unit's series VEH_<unit>. Only the default year may be changed.
#include "common/ui/MasterForm.h"

namespace circ {

class frmVehicleMaster : public MasterForm {
  Q_OBJECT
 public:
  frmVehicleMaster();
  // New / Save, as a click on CmNew; other windows open the route master in new mode with it.
  void CmNew_Click() { newSave(); }

  QLineEdit* TxCode;
  QLineEdit* TxName;
  QLineEdit* TxMalVehicle;
  QLineEdit* TxVehicleNumber;
  QLineEdit* TxVehicleStartTime;
  QLineEdit* TxVehicleType;
  GridView* GrVehicle;

 protected:
  CIRC_MASTER_DECLARATIONS
  Query codeInUse(const QString& code) const override;

 private:
  // The route's own boxes, in grid column order 2 to 6: stored trimmed under these columns.
  ColumnValues routeColumns() const;
};

}  // namespace circ

#pragma once
// The thaluks of the working unit, each under a district.
#include "masters/ui/LocationForm.h"

namespace circ {

class frmThaluk : public LocationForm {
  Q_OBJECT
 public:
  frmThaluk();
  GridView* GrThaluk;
  // The district of the record being edited, as loaded.
  QString OldDistrictCode;

 protected:
  CIRC_MASTER_DECLARATIONS
  void rememberLoaded() override;
};

}  // namespace circ

#include "masters/ui/LocationForm.h"

#include "masters/core/Lookups.h"

namespace circ {

void LocationForm::addLocationBoxes(const QString& nameLabel) {
  TxCode = addCodeBox("Code");
  TxName = addNameBox(nameLabel);
  TxDistrictCode = addBox("TxDistrictCode", "District");
  TxDistrictName = addBox("TxDistrictName", "", TxDistrictCode);
  lock(TxDistrictCode);
  lock(TxDistrictName);
  nameFollowsCode(TxDistrictCode, TxDistrictName);
  onF1(TxDistrictCode, [this] { lookupInto(districtLookup(), TxDistrictCode, TxDistrictName); });
  requireText(TxName, "Please Enter the " + nameLabel + " Name.   ");
  require([this] { return TxDistrictCode->text().isEmpty() || TxDistrictName->text().isEmpty(); },
          "Please Select the District.   ", TxDistrictCode);
}

}  // namespace circ
